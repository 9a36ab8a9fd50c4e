/*
 * Maps charset numbers to code pages and converts UTF-8 text by way of UTF-16, checking its byte
 * sequences first.
 */
#include "foundation/charset.h"

#include "platform/code_page.h"
#include "runtime/checked.h"
#include "runtime/format.h"

namespace quib {
namespace {

bool HasWholeSequences(std::string_view utf8) {
  int missing = 0;
  for (const char character : utf8) {
    const auto byte = static_cast<uint8_t>(character);
    if (missing > 0) {
      if ((byte & 0xC0) != 0x80) return false;
      --missing;
    } else if (byte >= 0x80) {
      // Bit 0x20 tells the lead bytes apart: 0xD0 expects one more byte, 0xE2 two. A stray
      // continuation byte such as 0x80 counts as a lead too, and fails unless another follows.
      missing = (byte & 0x20) != 0 ? 2 : 1;
    }
  }
  return missing == 0;
}

}  // namespace

uint32_t CharSetToCodePage(uint32_t charset) {
  return charset == kDefaultCharset ? platform::kDefaultCodePage
                                    : platform::CodePageOfCharset(charset);
}

std::string Utf8ToString(std::string_view utf8, int32_t charset) {
  utf8 = utf8.substr(0, utf8.find('\0'));
  if (utf8.empty()) return {};
  if (!HasWholeSequences(utf8)) {
    throw Exception(Format("Wrong charset: utf8 is needed (%s)", {utf8}));
  }
  return platform::FromUtf16(platform::ToUtf16(utf8, platform::kUtf8CodePage),
                             CharSetToCodePage(Narrow<uint32_t>(charset)));
}

}  // namespace quib
