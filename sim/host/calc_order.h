#pragma once

#include <string>
#include <string_view>

#include "sim/host/host.h"

namespace quib::sim {

// Answers a "CalcOrder" query with the order it holds, recalculated: a dish without a "price" gets
// its menu item's "Price", if it has one, and a dish with a price gets the "amount" for its
// quantity. All else stays byte for byte. Raises for any other query.
std::string CalcOrder(const Host& host, std::string_view query);

}  // namespace quib::sim
