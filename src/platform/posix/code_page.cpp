#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/exception.h"

namespace quib::platform {
namespace {

constexpr const char* kUtf16 = "UTF-16LE";

std::string IconvName(uint32_t code_page) {
  if (code_page == kUtf8CodePage) return "UTF-8";
  return "CP" + std::to_string(code_page == kDefaultCodePage ? kCyrillicCodePage : code_page);
}

// A unit of `unit_size` bytes that does not convert is replaced by `substitute`.
std::string Convert(std::string_view input, const std::string& from, const std::string& to,
                    size_t unit_size, std::string_view substitute) {
  iconv_t opened = iconv_open(to.c_str(), from.c_str());
  if (reinterpret_cast<intptr_t>(opened) == -1) ThrowLastOsError("Code page conversion");
  const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, &iconv_close);

  std::string output(input.size() * 2, '\0');  // No conversion here more than doubles a text.
  char* in = const_cast<char*>(input.data());
  char* out = output.data();
  size_t in_left = input.size();
  size_t out_left = output.size();
  while (in_left > 0 && iconv(opened, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1)) {
    in += unit_size;
    in_left -= unit_size;
    out = std::copy(substitute.begin(), substitute.end(), out);
    out_left -= substitute.size();
  }
  output.resize(output.size() - out_left);
  return output;
}

}  // namespace

std::string FromUtf16(std::u16string_view text, uint32_t code_page) {
  if (text.empty()) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  return Convert(bytes, kUtf16, IconvName(code_page), 2,
                 code_page == kUtf8CodePage ? "\xEF\xBF\xBD" : "?");
}

std::u16string ToUtf16(std::string_view text, uint32_t code_page) {
  if (text.empty()) return {};
  const std::string bytes = Convert(text, IconvName(code_page), kUtf16, 1, "\xFD\xFF");
  std::u16string result(bytes.size() / 2, 0);
  std::memcpy(result.data(), bytes.data(), bytes.size());
  return result;
}

uint32_t CodePageOfCharset(uint32_t charset) {
  static constexpr std::pair<uint32_t, uint32_t> kCodePages[] = {
      {0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},
      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  for (const auto& [known, code_page] : kCodePages) {
    if (known == charset) return code_page;
  }
  errno = EINVAL;
  ThrowLastOsError("Charset translation");
}

}  // namespace quib::platform
