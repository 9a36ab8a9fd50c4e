// What the static thread runtime imports that Windows XP's own libraries lack. Without it the
// loader refuses the whole module there. The runtime calls each function through its import
// pointer, __imp__<name>@<bytes>; the linker takes the one defined here before it looks in the
// system's import libraries, so no such import is left.
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

// GetTickCount wraps every 49.7 days. Each reading moves the last one on by the signed difference,
// so the count goes on past a wrap as long as something asks at least every 24 days, and readings
// taken close together on several threads never go back.
ULONGLONG WINAPI TickCountFrom32Bits() {
  static constinit std::atomic<uint64_t> last = 0;
  uint64_t seen = last.load(std::memory_order_relaxed);
  for (;;) {
    const DWORD now = GetTickCount();
    const auto ahead = static_cast<int32_t>(now - static_cast<DWORD>(seen));
    if (seen != 0 && ahead <= 0) return seen;
    const uint64_t next = seen == 0 ? now : seen + static_cast<uint32_t>(ahead);
    if (last.compare_exchange_weak(seen, next, std::memory_order_relaxed)) return next;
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
