// The module's own discount, which an instance that was given none learns from a card.
#pragma once

#include <cstdint>
#include <string_view>

#include "quib/host_call.h"

namespace quib {

// Makes sure that the instance knows the ident of its discount. One that was given none takes, for
// good, the discount that the card's discount code names. Answers false, and logs why, when the
// host has no such discount. Raises what the card query raises, ConversionError for a card code
// that is no number included.
//
// It must come before any use of the ident: until then, the discounts with ident 0 would count as
// the module's, and its own as somebody else's.
bool LearnDiscountID(HostCall& call, std::string_view card_code, int32_t station_code);

}  // namespace quib
