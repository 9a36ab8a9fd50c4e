// Agreeing on a protocol level with a card server. These only talk; wbx/connection.h keeps other
// requests away meanwhile and remembers the outcome.
#pragma once

#include <string_view>

#include "wbx/params.h"

namespace quib {

// Asks the server what it offers and sets the level. Answers `params` with all that was agreed.
tWBXParams Handshake(std::string_view server, tWBXParams params);

// The second half alone: chooses the level from what `params` says the server offers, tells the
// server, and answers `params` with that level.
tWBXParams SetLevel(std::string_view server, tWBXParams params);

}  // namespace quib
