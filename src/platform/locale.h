// The user's regional settings. Away from Windows they are fixed: 1,234.5 and 31.12.1999 23:59:59.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace quib::platform {

// Both are read once and then kept.
char DecimalSeparator();
char ThousandSeparator();

std::string ShortDateText(const CalendarTime& time);
std::string LongTimeText(const CalendarTime& time);

// Compares without case, letters beyond ASCII included.
bool SameTextInLocale(std::string_view a, std::string_view b);

}  // namespace quib::platform
