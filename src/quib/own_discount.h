// The module's own discount, which an instance that was given none learns from a card.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quib/host_call.h"

namespace quib {

// Answers the ident of the instance's discount. One that was given none takes, for good, the
// discount that the card's discount code names; the first learning wins, on every road and thread,
// and a later one only answers what was learnt. Answers nothing, and logs why, when the host has no
// such discount. Raises what the card query raises, ConversionError for a card code that is no
// number included.
//
// It must come before any use of the ident: until then, the discounts with ident 0 would count as
// the module's, and its own as somebody else's. A caller uses the ident it answers throughout, and
// reads no other.
std::optional<int32_t> LearnDiscountID(HostCall& call, std::string_view card_code,
                                       int32_t station_code);

}  // namespace quib
