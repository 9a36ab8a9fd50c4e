// Dotted version texts, such as "7.5.10b".
#pragma once

#include <string_view>

namespace quib {

// Cuts the first part off `version`. It is trimmed, unless it is also the last.
std::string_view ExtractFirst(std::string_view& version);

// Both answer a negative number, 0 or a positive one, and raise OverflowError for a number that
// does not fit 32 bits.
//
// Compares one part: by its leading digits, then by the rest as text.
int CompareSimpleVer(std::string_view a, std::string_view b);
// Compares part by part. Of two that are equal so far, the shorter is the lower.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace quib
