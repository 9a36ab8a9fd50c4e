/*
 * Formats dates, times and separators in one fixed way, whatever locale the user has set, and
 * compares text without regard to case by folding both sides through LowerCase.
 */
#include "platform/locale.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quib::platform {
namespace {

// In code page 1251.
int LowerCase(char character) {
  // Where char is signed, bytes from 0x80 up would be negative and miss the ranges below.
  const int code = static_cast<unsigned char>(character);
  // Capitals here lie 0x20 below their small letters, so 0xC0 gives 0xE0. 0xA8 breaks that pattern
  // and is paired by hand.
  if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDF)) return code + 0x20;
  return code == 0xA8 ? 0xB8 : code;
}

}  // namespace

char DecimalSeparator() { return '.'; }
char ThousandSeparator() { return ','; }

std::string ShortDateText(const CalendarTime& time) {
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%02d.%02d.%04d", time.day, time.month, time.year);
  return text.data();
}

std::string LongTimeText(const CalendarTime& time) {
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%d:%02d:%02d", time.hour, time.minute, time.second);
  return text.data();
}

bool SameTextInLocale(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

}  // namespace quib::platform
