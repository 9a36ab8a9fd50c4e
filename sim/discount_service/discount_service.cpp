#include "sim/discount_service/discount_service.h"

#include <algorithm>
#include <optional>

#include "runtime/checked.h"
#include "runtime/number_text.h"
#include "xml/xml.h"

namespace quib::sim {
namespace {

struct Row {
  std::string index;
  std::optional<int32_t> item_code;
  int64_t price = 0;
  int64_t quantity = 0;
  int64_t amount = 0;
  int64_t discount = 0;
  bool ignore = false;
};

int64_t SumOf(int64_t price, int64_t quantity) { return CheckedMul(price, quantity) / 1000; }

std::vector<Row> ReadRows(std::string_view text) {
  const IXmlDocument document = LoadXmlDocumentFromXML(text);
  const IXmlNode root = document->NeedChild("HX9CMD");
  std::vector<Row> rows;
  for (const IXmlNode& row : root->Children()) {
    // The code and the sum are empty for a line that has none.
    const std::string amount = row->GetAttr("cashAmountDto");
    rows.push_back({.index = row->GetAttr("index"),
                    .item_code = TryStrToInt(row->GetAttr("itemCode")),
                    .price = row->GetIntAttr("pricePerUnitDto"),
                    .quantity = row->GetIntAttr("quantity"),
                    .amount = amount.empty() ? 0 : StrToInt64(amount),
                    .ignore = row->GetBoolAttr("ignore")});
  }
  return rows;
}

std::string WriteRows(const std::vector<Row>& rows) {
  const IXmlDocument document = CreateXmlDocument();
  const IXmlElement root = document->AppendElement("HX9CMD");
  for (const Row& row : rows) {
    const IXmlElement element = root->AppendElement("Row");
    element->SetAttr("index", row.index);
    if (row.item_code) element->SetIntAttr("itemCode", *row.item_code);
    element->SetIntAttr("pricePerUnitDto", row.price);
    element->SetIntAttr("quantity", row.quantity);
    element->SetIntAttr("cashAmountDto", row.amount);
    element->SetIntAttr("discountDto", row.discount);
  }
  return document->Get_XML();
}

void Price(Row& row, const DiscountRule& rule) {
  if (row.ignore) return;
  if (row.item_code && rule.open_prices.contains(*row.item_code)) {
    row.price = rule.open_prices.at(*row.item_code);
    row.amount = SumOf(row.price, row.quantity);
  }
  row.discount = CheckedMul(row.amount, rule.percent) / 100;
}

void Give(const Gift& gift, std::vector<Row>& rows) {
  const int64_t worth = SumOf(gift.price, gift.quantity);
  const auto ordered = std::find_if(rows.begin(), rows.end(), [&](const Row& row) {
    return !row.ignore && row.item_code == gift.item_code;
  });
  if (ordered != rows.end()) {
    ordered->discount = std::min(worth, ordered->amount);
    return;
  }
  rows.push_back({.item_code = gift.item_code,
                  .price = gift.price,
                  .quantity = gift.quantity,
                  .amount = worth,
                  .discount = worth});
}

}  // namespace

std::string DiscountService::operator()(const Receipt& receipt) const {
  std::vector<Row> rows = ReadRows(receipt.document);
  const size_t unnumbered = std::erase_if(rows, [](const Row& row) { return row.index.empty(); });
  if (const auto found = rules_.find(receipt.card_code); found != rules_.end()) {
    const DiscountRule& rule = found->second;
    for (Row& row : rows) Price(row, rule);
    if (unnumbered == 0) {
      for (const Gift& gift : rule.gifts) Give(gift, rows);
    }
  }
  return WriteRows(rows);
}

}  // namespace quib::sim
