#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// `source` with whole copies of `element` behind it, or in front of it, until it has at least
// `need_length` characters.
std::string StrAddRight(std::string_view source, std::string_view element, int32_t need_length);
std::string StrAddLeft(std::string_view source, std::string_view element, int32_t need_length);

// What follows the first `marker` in `text`; empty when the marker is absent or empty.
std::string GetStrAfter(std::string_view marker, std::string_view text);

}  // namespace quib
