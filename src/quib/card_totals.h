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
  // as a refusal (3813) or as cut short (3815), where a limit could stop it: where the card pays or
  // gives a discount, its zeros would read as a limit of 0, or as no discount limit. Where it takes
  // nothing, as with the payments of a deleted check, no limit can stop it, and its answer does not
  // matter.
  void CheckLimits(CardServer& server, int32_t station_code) const;

 private:
  struct Entry {
    std::string card_code;
    std::optional<int32_t> sub_account;  // Nothing until the card pays.
    int64_t paid = 0;
    int64_t discount = 0;
  };

  // Whether the entry takes anything from its card that a limit could refuse.
  static bool MayBeStopped(const Entry& entry);
  static void CheckLimitsOf(const Entry& entry, const tWBXCardInfo& card);

  std::vector<Entry> entries_;
};

}  // namespace quib
