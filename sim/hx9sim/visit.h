#pragma once

#include <iosfwd>

#include "sim/restaurant/restaurant.h"

namespace quib::sim {

// Plays Ann's visit in a fresh restaurant and tells it, with the figures that the module and the
// ledger give. Raises at the first step that does not go as told.
void PlayVisit(Restaurant& restaurant, std::ostream& out);

}  // namespace quib::sim
