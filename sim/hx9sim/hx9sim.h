// hx9sim plays the built module for a person: one visit to the simulated restaurant, or the pricing
// of an order from a file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quib::sim {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadCommandLine = 2;

// Answers the exit code. The arguments are in UTF-8, without the program's name. Makes the
// program's own folder the current one.
int RunHx9sim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

}  // namespace quib::sim
