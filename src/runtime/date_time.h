#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace quib {

using platform::CalendarTime;

inline constexpr int64_t kMillisecondsPerDay = 86'400'000;

// Days since 30 December 1899, with the time of day as the fraction. Before that day the fraction
// still counts forward: -1.25 is 29 December 1899, 6:00.
struct TDateTime {
  double days;

  friend bool operator==(TDateTime, TDateTime) = default;
};

// These raise ConversionError for a day outside the years 1 to 9999, or a time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(const CalendarTime& time);
// Rounds to the millisecond.
CalendarTime DecodeDateTime(TDateTime value);

// The date and, unless it is midnight, the time, as the user's regional settings write them.
std::string DateTimeToStr(TDateTime value);

TDateTime Now();

}  // namespace quib
