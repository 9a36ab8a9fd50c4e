#include "quib/sales_record.h"

#include <algorithm>

#include "runtime/checked.h"
#include "wbx/codes.h"

namespace quib {
namespace {

constexpr int64_t kVatTax = 1;  // The "Sifr" of the tax that is VAT.

// Sums of VAT by rate, in the order in which the rates appear. A ninth rate is left out.
class VatByRate {
 public:
  void Add(iCheckItem& tax) {
    // The host counts hundredths of a per cent, the card server whole ones.
    const int64_t rate = CheckedAdd(tax.GetIntProperty("TaxRate", 0), 50) / 100;
    size_t index = 0;
    while (index < rates_ && table_[index].Prc != rate) ++index;
    if (index == table_.size()) return;
    if (index == rates_) table_[rates_++].Prc = Narrow<uint16_t>(rate);
    table_[index].Sum = CheckedAdd(table_[index].Sum, tax.GetIntProperty("Sum", 0));
  }

  const VatTable& table() const { return table_; }

 private:
  VatTable table_{};
  size_t rates_ = 0;
};

struct Sales {
  int64_t sum;
  VatTable vat;
};

// A currency may be left out of the sales, but never out of the VAT.
Sales SalesOf(const Check& check) {
  int64_t sum = 0;
  VatByRate vat;
  ForEachCurrencyLine(check, [&](iCheckCurrLine& line) {
    if (GetIntProperty(line.iGetRefItem(), "IgnoreInWBXSales", 0) == 0) {
      sum = CheckedAdd(sum, line.GetIntProperty("BasicSum", 0));
    }
    ForEachPayBinding(line, [&](iPayBinding& binding) {
      ForEachItem(*binding.iTaxes(), [&](iCheckItem& tax) {
        if (tax.GetIntProperty("Sifr", 0) == kVatTax) vat.Add(tax);
      });
    });
  });

  Sales sales{check.CalcSum(sum), vat.table()};
  for (tVatRecord& record : sales.vat) record.Sum = check.CalcSum(record.Sum);
  return sales;
}

}  // namespace

void SalesRecord::NoteDiscount(const std::string& card_code, int32_t account) {
  all_cards_used_.try_emplace(card_code, account);
  const bool known = std::any_of(used_.begin(), used_.end(),
                                 [&](const Account& used) { return used.ident == account; });
  if (!known) used_.push_back({account, card_code});
}

void SalesRecord::NotePayment(const std::string& card_code, int32_t account) {
  all_cards_used_.try_emplace(card_code, account);
}

void SalesRecord::AddTo(tPacket& packet, const Check& check) const {
  if (used_.empty()) return;
  const Sales sales = SalesOf(check);
  for (const Account& account : used_) {
    const CardTransaction record =
        check.Transaction(account.ident, CTPay, sales.sum, CardOf(account));
    if (&account == &used_.front()) {
      WBXVat(packet, record, sales.vat);
    } else {
      WBXTransaction(packet, record);
    }
  }
}

// The second account of a card is recorded with none, and keeps that of its line.
const std::string& SalesRecord::CardOf(const Account& account) const {
  for (const auto& [card_code, ident] : all_cards_used_) {
    if (ident == account.ident) return card_code;
  }
  return account.first_card;
}

}  // namespace quib
