#pragma once

#include <iosfwd>
#include <string_view>

namespace quib::sim {

inline constexpr std::string_view kUsage =
    "Usage: ./dev run\n"
    "       ./dev run price ORDER.xml [--card N] [--mode order|dish] [--protocol N]\n"
    "       ./dev run --help\n";

// The commands, and the cards, menu and discounts as the restaurant has them.
void PrintHelp(std::ostream& out);

}  // namespace quib::sim
