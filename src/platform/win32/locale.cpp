/*
 * Answers from the user's regional settings in Windows. The separators are read once and kept,
 * while dates, times and comparisons consult the settings at each call. Text is built in zeroed
 * buffers, so a call that writes nothing leaves an empty string.
 */
#include "platform/locale.h"

#include <windows.h>

#include <array>

namespace quib::platform {
namespace {

char LocaleChar(LCTYPE setting, char fallback) {
  std::array<char, 8> text{};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, setting, text.data(), text.size());
  // A separator of several characters is cut to its first; an empty or unavailable one gives the
  // fallback.
  return text[0] != '\0' ? text[0] : fallback;
}

SYSTEMTIME Native(const CalendarTime& time) {
  // The weekday and milliseconds stay 0; GetDateFormatA ignores the weekday and works it out from
  // the date.
  SYSTEMTIME native{};
  native.wYear = static_cast<WORD>(time.year);
  native.wMonth = static_cast<WORD>(time.month);
  native.wDay = static_cast<WORD>(time.day);
  native.wHour = static_cast<WORD>(time.hour);
  native.wMinute = static_cast<WORD>(time.minute);
  native.wSecond = static_cast<WORD>(time.second);
  return native;
}

}  // namespace

char DecimalSeparator() {
  // Filled at the first call, so a later change of the setting goes unnoticed until the library is
  // loaded anew.
  static const char separator = LocaleChar(LOCALE_SDECIMAL, '.');
  return separator;
}

char ThousandSeparator() {
  static const char separator = LocaleChar(LOCALE_STHOUSAND, ',');
  return separator;
}

std::string ShortDateText(const CalendarTime& time) {
  const SYSTEMTIME native = Native(time);
  std::array<char, 128> text{};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &native, nullptr, text.data(), text.size());
  return text.data();
}

std::string LongTimeText(const CalendarTime& time) {
  const SYSTEMTIME native = Native(time);
  std::array<char, 128> text{};
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &native, nullptr, text.data(), text.size());
  return text.data();
}

bool SameTextInLocale(std::string_view a, std::string_view b) {
  // An empty view may hold a null pointer, which CompareStringA rejects; here two empty texts are
  // equal and one alone is not.
  if (a.empty() || b.empty()) return a == b;
  // A failed comparison answers 0, not CSTR_EQUAL, and so counts as different.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace quib::platform
