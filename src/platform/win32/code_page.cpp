#include "platform/code_page.h"

#include <windows.h>

#include "platform/exception.h"

namespace quib::platform {
namespace {

// Calls `convert(buffer, size)` twice: to measure the result, and to make it.
template <class Result, class Convert>
Result MeasureAndConvert(Convert convert) {
  const int size = convert(nullptr, 0);
  Result result(static_cast<size_t>(size), 0);
  if (size == 0 || convert(result.data(), size) != size) ThrowLastOsError("Code page conversion");
  return result;
}

}  // namespace

std::string FromUtf16(std::u16string_view text, uint32_t code_page) {
  if (text.empty()) return {};
  return MeasureAndConvert<std::string>([&](char* buffer, int size) {
    return WideCharToMultiByte(code_page, 0, reinterpret_cast<const wchar_t*>(text.data()),
                               static_cast<int>(text.size()), buffer, size, nullptr, nullptr);
  });
}

std::u16string ToUtf16(std::string_view text, uint32_t code_page) {
  if (text.empty()) return {};
  return MeasureAndConvert<std::u16string>([&](char16_t* buffer, int size) {
    return MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                               reinterpret_cast<wchar_t*>(buffer), size);
  });
}

uint32_t CodePageOfCharset(uint32_t charset) {
  CHARSETINFO info{};
  // Asked by charset, it takes the number itself in place of the pointer.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(charset), &info, TCI_SRCCHARSET)) {
    ThrowLastOsError("Charset translation");
  }
  return info.ciACP;
}

}  // namespace quib::platform
