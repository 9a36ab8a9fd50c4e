// The record of a check's sales, which each account that got a loyalty discount receives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quib/check.h"
#include "runtime/text.h"
#include "wbx/packet.h"

namespace quib {

class SalesRecord {
 public:
  void NoteDiscount(const std::string& card_code, int32_t account);
  // A payment earns no record, but its card may be the one that an account's record names.
  void NotePayment(const std::string& card_code, int32_t account);

  // Adds the check's whole sales once for each account, in the order of their first discounts. The
  // first record carries the VAT.
  void AddTo(tPacket& packet, const Check& check) const;

 private:
  struct Account {
    int32_t ident;
    std::string first_card;  // That of the line that brought it.
  };

  const std::string& CardOf(const Account& account) const;

  std::vector<Account> used_;
  std::map<std::string, int32_t, TextLess> all_cards_used_;  // With the first account of each.
};

}  // namespace quib
