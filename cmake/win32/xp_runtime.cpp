// What the static thread runtime imports that Windows XP's own libraries lack. Without it the
// loader refuses the whole module there. The runtime calls each function through its import
// pointer, __imp__<name>@<bytes>; the linker takes the one defined here before it looks in the
// system's import libraries, so no such import is left.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "tick_count.h"

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

// Readings on several threads at once take turns in moving the count on.
ULONGLONG WINAPI TickCountFrom32Bits() {
  static constinit std::atomic<uint64_t> last = 0;
  uint64_t seen = last.load(std::memory_order_relaxed);
  for (;;) {
    const uint64_t next = quib::xp::NextTickCount(seen, GetTickCount());
    if (next == seen || last.compare_exchange_weak(seen, next, std::memory_order_relaxed)) {
      return next;
    }
  }
}

// The system's own where it has one, from Vista on.
ULONGLONG WINAPI TickCount64() {
  static constinit std::atomic<TickCount64Function> chosen = nullptr;
  TickCount64Function function = chosen.load(std::memory_order_relaxed);
  if (function == nullptr) {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const FARPROC found = kernel != nullptr ? GetProcAddress(kernel, "GetTickCount64") : nullptr;
    function = found != nullptr
                   ? reinterpret_cast<TickCount64Function>(reinterpret_cast<void (*)()>(found))
                   : &TickCountFrom32Bits;
    chosen.store(function, std::memory_order_relaxed);
  }
  return function();
}

}  // namespace

extern "C" {
// Used by the runtime's timed waits.
constinit TickCount64Function imported_GetTickCount64 __asm__("__imp__GetTickCount64@0") =
    &TickCount64;
}
