// The module's own discount, which an instance that was given none learns from a card.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quib/host_call.h"

namespace quib {

// What a card's query taught of the instance's discount.
struct DiscountLesson {
  // None when the card teaches none: its code names no discount of the host, or it was not shown.
  std::optional<int32_t> id;
  // The card server gave no access to the card: it answered with a cleared card of lock 4, which
  // raises nothing. A cleared card's discount code is no card's, so nothing is learnt from it.
  bool card_not_shown = false;
};

// Answers the ident of the instance's discount. One that was given none takes, for good, the
// discount that the card's discount code names; the first learning wins, on every road and thread,
// and a later one only answers what was learnt. Answers no ident, and logs why, when the host has
// no such discount or the server did not show the card. Raises what the card query raises,
// ConversionError for a card code that is no number included.
//
// It must come before any use of the ident: until then, the discounts with ident 0 would count as
// the module's, and its own as somebody else's. A caller uses the ident it answers throughout, and
// reads no other.
DiscountLesson LearnDiscountID(HostCall& call, std::string_view card_code, int32_t station_code);

}  // namespace quib
