// Conversion between UTF-16 and 8-bit code pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib::platform {

// The system's ANSI code page. Away from Windows that is 1251, as on the hosts.
inline constexpr uint32_t kDefaultCodePage = 0;
inline constexpr uint32_t kCyrillicCodePage = 1251;
inline constexpr uint32_t kUtf8CodePage = 65001;

// A character that the other side lacks becomes a substitute. Both throw OsError for a code page
// that the system does not have.
std::string FromUtf16(std::u16string_view text, uint32_t code_page = kDefaultCodePage);
std::u16string ToUtf16(std::string_view text, uint32_t code_page = kDefaultCodePage);

// The ANSI code page of a Windows charset number: 1251 for 204. Throws OsError for an unknown one.
uint32_t CodePageOfCharset(uint32_t charset);

}  // namespace quib::platform
