// Windows charset numbers, which dictionaries use to name their code pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

inline constexpr int32_t kDefaultCharset = 1;
inline constexpr int32_t kRussianCharset = 204;

// The default charset stands for the system's own code page. Raises OsError for an unknown one.
uint32_t CharSetToCodePage(uint32_t charset);

// Converts the text, up to its first zero byte, into the code page of `charset`. Raises
// for anything but UTF-8 in sequences of at most three bytes, and for an unknown charset.
std::string Utf8ToString(std::string_view utf8, int32_t charset);

}  // namespace quib
