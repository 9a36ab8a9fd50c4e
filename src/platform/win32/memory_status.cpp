/*
 * Measures address space and heap use. QueryHeap walks the C runtime's heap through the system
 * when msvcrt.dll can name that heap, and otherwise falls back to the runtime's own walk. Both
 * walks add up entry by entry, so their cost grows with the number of blocks.
 */
#include "platform/memory_status.h"

#include <windows.h>

#include <malloc.h>

namespace quib::platform {
namespace {

using HeapHandleFunction = intptr_t(__cdecl*)();

// The C runtime of Windows XP cannot name its heap; those of later systems can.
HeapHandleFunction FindHeapHandleFunction() {
  const HMODULE runtime = GetModuleHandleA("msvcrt.dll");
  const FARPROC found = runtime != nullptr ? GetProcAddress(runtime, "_get_heap_handle") : nullptr;
  return found != nullptr
             ? reinterpret_cast<HeapHandleFunction>(reinterpret_cast<void (*)()>(found))
             : nullptr;
}

HeapStatus WalkSystemHeap(HANDLE heap) {
  HeapStatus status{};
  // The lock keeps other threads from changing the heap between two steps of the walk. Without it
  // the answer is all zeros.
  if (!HeapLock(heap)) return status;
  // A zeroed entry asks HeapWalk for the first element; it then advances from the one it filled in
  // last.
  for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) status.allocated += entry.cbData;
    // Free entries count here too, along with the heap's own bookkeeping.
    status.address_space += entry.cbData + entry.cbOverhead;
  }
  HeapUnlock(heap);
  return status;
}

}  // namespace

VirtualMemoryStatus QueryVirtualMemory() {
  // GlobalMemoryStatusEx fails unless dwLength is set beforehand.
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  GlobalMemoryStatusEx(&status);
  return {.available = status.ullAvailVirtual,
          .occupied = status.ullTotalVirtual - status.ullAvailVirtual};
}

HeapStatus QueryHeap() {
  const HeapHandleFunction heap_handle = FindHeapHandleFunction();
  if (heap_handle == nullptr) return QueryHeapThroughRuntime();
  return WalkSystemHeap(reinterpret_cast<HANDLE>(heap_handle()));
}

HeapStatus QueryHeapThroughRuntime() {
  HeapStatus status{};
  _HEAPINFO entry{};
  // The zeroed entry starts the walk. Any answer but _HEAPOK stops it, whether the end or a
  // damaged heap, and the sums so far are returned.
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) status.allocated += entry._size;
    status.address_space += entry._size;
  }
  return status;
}

}  // namespace quib::platform
