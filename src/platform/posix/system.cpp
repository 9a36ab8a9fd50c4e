/*
 * Answers thread, clock and error-code questions from errno, the kernel's thread id and the
 * standard clocks.
 */
#include "platform/system.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

namespace quib::platform {

uint32_t LastOsError() { return static_cast<uint32_t>(errno); }
void SetLastOsError(uint32_t code) { errno = static_cast<int>(code); }

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

uint32_t TickCount() {
  const auto up = std::chrono::steady_clock::now().time_since_epoch();
  // Division gives whole milliseconds and the cast keeps their low 32 bits: 4294967297 reads as 1.
  return static_cast<uint32_t>(up / std::chrono::milliseconds(1));
}

void SleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CalendarTime LocalTime() {
  timespec now{};
  // One reading supplies both the seconds and the milliseconds, so the two belong to the same
  // instant.
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec,
          .millisecond = static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace quib::platform
