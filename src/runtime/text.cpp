#include "runtime/text.h"

#include <algorithm>

#include "platform/code_page.h"

namespace quib {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}

int CompareText(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const int difference =
        static_cast<unsigned char>(UpperCase(a[i])) - static_cast<unsigned char>(UpperCase(b[i]));
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string Cp1251(std::u16string_view text) {
  return platform::FromUtf16(text, platform::kCyrillicCodePage);
}

}  // namespace quib
