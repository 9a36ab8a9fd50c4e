#include "platform/memory_status.h"

#include <windows.h>

#include <malloc.h>

namespace quib::platform {

VirtualMemoryStatus QueryVirtualMemory() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  GlobalMemoryStatusEx(&status);
  return {.available = status.ullAvailVirtual,
          .occupied = status.ullTotalVirtual - status.ullAvailVirtual};
}

HeapStatus QueryHeap() {
  HeapStatus status{};
  HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  if (!HeapLock(heap)) return status;
  for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) status.allocated += entry.cbData;
    status.address_space += entry.cbData + entry.cbOverhead;
  }
  HeapUnlock(heap);
  return status;
}

}  // namespace quib::platform
