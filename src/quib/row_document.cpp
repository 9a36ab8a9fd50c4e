#include "quib/row_document.h"

#include "quib/dictionaries.h"
#include "quib/order.h"
#include "runtime/checked.h"

namespace quib {
namespace {

constexpr int64_t kOnePiece = 1000;
constexpr std::string_view kOnePieceText = "1000";

// For a line that names no price, its amount for one piece, rounded toward zero.
int64_t PricePerUnit(const TXmlNode& line, int32_t quantity) {
  return line.GetIntAttr("price",
                         CheckedDiv(CheckedMul(line.GetIntAttr("amount"), kOnePiece), quantity));
}

void MakeRow(const HostAccess& host, const TXmlNode& line, TXmlNode& rows) {
  const auto quantity = Narrow<int32_t>(line.GetIntAttr("quantity", kOnePiece));
  if (quantity == 0) return;

  const IXmlElement row = rows.AppendElement("Row");
  row->SetAttr("index", line.PeekAttr("uni"));
  row->SetAttr("itemCode", line.PeekAttr("code"));
  row->SetAttr("itemName", line.PeekAttr("name"));
  row->SetIntAttr("pricePerUnitDto", PricePerUnit(line, quantity));
  row->SetAttr("quantity", line.GetAttr("quantity", kOnePieceText));
  row->SetAttr("cashAmountDto", line.PeekAttr("amount"));
  row->SetIntAttr("groupCode", GetGroupCode(host, line));
  row->SetBoolAttr("ignore", IsDiscountElement(line));
}

void MakeRows(const HostAccess& host, const TXmlNode& line, TXmlNode& rows) {
  const std::string_view name = line.Get_NodeName();
  if (name == "Dish" || (IsDiscountElement(line) && IsCharge(host, line))) {
    MakeRow(host, line, rows);
  } else if (name == "Combo") {
    MakeRow(host, line, rows);
    for (const IXmlNode& part : line.Children()) {
      if (IsElement(*part)) MakeRow(host, *part, rows);
    }
  }
}

}  // namespace

std::string MakeXMLforQUIB(const HostAccess& host, const TXmlDocument& order) {
  const IXmlDocument request = CreateXmlDocument();
  const IXmlElement rows = request->AppendElement("HX9CMD");
  for (const IXmlNode& session : order.NeedChild("Order")->Children()) {
    for (const IXmlNode& line : session->Children()) MakeRows(host, *line, *rows);
  }
  return request->Get_XML();
}

}  // namespace quib
