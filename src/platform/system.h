// Threads, clocks and the system's error code.
#pragma once

#include <cstdint>

namespace quib::platform {

// The calling thread's last system error: GetLastError, or errno.
uint32_t LastOsError();
void SetLastOsError(uint32_t code);

uint32_t CurrentThreadId();

// Milliseconds since the system started; wraps after 49 days.
uint32_t TickCount();
void SleepMilliseconds(uint32_t milliseconds);

struct CalendarTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
  int millisecond;
};

CalendarTime LocalTime();

}  // namespace quib::platform
