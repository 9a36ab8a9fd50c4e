/*
 * Hands thread, clock and error-code questions straight to the matching Windows calls.
 */
#include "platform/system.h"

#include <windows.h>

namespace quib::platform {

uint32_t LastOsError() { return GetLastError(); }
void SetLastOsError(uint32_t code) { SetLastError(code); }

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

uint32_t TickCount() { return GetTickCount(); }
void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

CalendarTime LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The values fill CalendarTime by position, so their order must follow its fields; wDayOfWeek
  // has no place there.
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace quib::platform
