// The module's own discount, which an instance that was given none learns from a card.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quib/host_call.h"
#include "wbx/card_query.h"

namespace quib {

// What a card's query taught of the instance's discount.
struct DiscountLesson {
  // None when the card teaches none: its code names no discount of the host, or its answer did
  // not hold the card's figures.
  std::optional<int32_t> id;
  // How much of the card the answer held. The code of a card that the client may not see, which
  // comes back empty, or of one cut short, is zero, and no card's: nothing is learnt from it.
  CardAnswer answer = CardAnswer::kWhole;
};

// Answers the ident of the instance's discount. One that was given none takes, for good, the
// discount that the card's discount code names; the first learning wins, on every road and thread,
// and a later one only answers what was learnt. Answers no ident, and logs why, when the host has
// no such discount or the answer did not hold the card. Raises what the card query raises,
// ConversionError for a card code that is no number included.
//
// It must come before any use of the ident: until then, the discounts with ident 0 would count as
// the module's, and its own as somebody else's. A caller uses the ident it answers throughout, and
// reads no other.
DiscountLesson LearnDiscountID(HostCall& call, std::string_view card_code, int32_t station_code);

}  // namespace quib
