#include "runtime/date_time.h"

#include <chrono>
#include <cmath>

#include "platform/locale.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kDayZero = chrono::year(1899) / 12 / 30;
constexpr double kFirstDay = (chrono::sys_days(chrono::year(1) / 1 / 1) - kDayZero).count();
constexpr double kLastDay = (chrono::sys_days(chrono::year(9999) / 12 / 31) - kDayZero).count();

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  const chrono::year_month_day date = chrono::year(year) / month / day;
  if (!InRange(year, 1, 9999) || !InRange(month, 1, 12) || !InRange(day, 1, 31) || !date.ok()) {
    throw ConversionError("No such date");
  }
  return {static_cast<double>((chrono::sys_days(date) - kDayZero).count())};
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (!InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59) ||
      !InRange(millisecond, 0, 999)) {
    throw ConversionError("No such time of day");
  }
  const double milliseconds = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
  return {milliseconds / kMillisecondsPerDay};
}

TDateTime EncodeDateTime(const CalendarTime& time) {
  const double day = EncodeDate(time.year, time.month, time.day).days;
  const double fraction = EncodeTime(time.hour, time.minute, time.second, time.millisecond).days;
  return {day < 0 ? day - fraction : day + fraction};
}

CalendarTime DecodeDateTime(TDateTime value) {
  const double day = std::trunc(value.days);
  const bool in_calendar = day >= kFirstDay && day <= kLastDay;  // False for a NaN.
  if (!in_calendar) throw ConversionError("No such date");

  const chrono::milliseconds since_midnight(
      std::llround(std::abs(value.days - day) * kMillisecondsPerDay));
  const auto moment = kDayZero + chrono::days(static_cast<int>(day)) + since_midnight;
  const auto midnight = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date(midnight);
  const chrono::hh_mm_ss time(moment - midnight);
  return {.year = static_cast<int>(date.year()),
          .month = static_cast<int>(static_cast<unsigned>(date.month())),
          .day = static_cast<int>(static_cast<unsigned>(date.day())),
          .hour = static_cast<int>(time.hours().count()),
          .minute = static_cast<int>(time.minutes().count()),
          .second = static_cast<int>(time.seconds().count()),
          .millisecond = static_cast<int>(time.subseconds().count())};
}

std::string DateTimeToStr(TDateTime value) {
  const CalendarTime time = DecodeDateTime(value);
  const std::string date = platform::ShortDateText(time);
  const bool midnight = time.hour == 0 && time.minute == 0 && time.second == 0;
  return midnight ? date : date + ' ' + platform::LongTimeText(time);
}

TDateTime Now() { return EncodeDateTime(platform::LocalTime()); }

}  // namespace quib
