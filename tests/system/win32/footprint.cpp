#include "tests/system/footprint.h"

#include <windows.h>

#include <array>
#include <span>
#include <vector>

namespace quib::test {
namespace {

int64_t HeapBytes() {
  std::array<HANDLE, 1024> heaps{};
  const DWORD count = GetProcessHeaps(heaps.size(), heaps.data());
  int64_t bytes = 0;
  for (const HANDLE heap : std::span(heaps).first(count)) {
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return bytes;
}

// Wine's GetProcessHandleCount answers 0. Handles are the lowest free multiples of 4, so a long gap
// is the end of them.
int64_t Handles() {
  int64_t count = 0;
  for (uintptr_t handle = 4, gap = 0; gap < 100; handle += 4) {
    DWORD flags = 0;
    const bool open = GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags);
    count += open ? 1 : 0;
    gap = open ? 0 : gap + 1;
  }
  return count;
}

int64_t ThreadSlots() {
  constexpr int64_t kAll = TLS_MINIMUM_AVAILABLE + 1024;
  std::vector<DWORD> unused;
  for (DWORD index = 0; (index = TlsAlloc()) != TLS_OUT_OF_INDEXES;) unused.push_back(index);
  for (const DWORD index : unused) TlsFree(index);
  return kAll - std::ssize(unused);
}

}  // namespace

Footprint MeasureFootprint() {
  const int64_t thread_slots = ThreadSlots();  // The first count makes the thread's table of them.
  return {HeapBytes(), Handles(), thread_slots};
}

}  // namespace quib::test
