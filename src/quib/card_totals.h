// What one check takes from each card, and the cards' personal limits. Sums are in hundredths, and
// negative where the card gives something.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quib/card_server.h"

namespace quib {

class CardTotals {
 public:
  // A discount has no sub-account. All discounts come before the first payment, so a card's
  // discounts share an entry with its first payment.
  void AddCardToCheck(std::string_view card_code, std::optional<int32_t> sub_account, int64_t paid,
                      int64_t discount);

  // Asks the server for each card. Raises 2142 for payments beyond their sub-account's limit, and
  // 2074 for discounts beyond the card's. A card whose answer did not hold its limits raises too,
  // as a refusal (3813) or as cut short (3815): its zeros would read as no discount limit.
  void CheckLimits(CardServer& server, int32_t station_code) const;

 private:
  struct Entry {
    std::string card_code;
    std::optional<int32_t> sub_account;  // Nothing until the card pays.
    int64_t paid = 0;
    int64_t discount = 0;
  };

  static void CheckLimitsOf(const Entry& entry, const tWBXCardInfo& card);

  std::vector<Entry> entries_;
};

}  // namespace quib
