// How much memory is left, for the text of a failed allocation.
#pragma once

#include <cstdint>

namespace quib::platform {

// All in bytes; what the system does not tell is 0.
struct VirtualMemoryStatus {
  uint64_t available;
  uint64_t occupied;
};

struct HeapStatus {
  uint64_t allocated;
  uint64_t address_space;
};

VirtualMemoryStatus QueryVirtualMemory();
// Walks the whole heap, so it is slow.
HeapStatus QueryHeap();
// The same through the C runtime's own walk, which every Windows has, and QueryHeap uses where the
// runtime cannot name its heap. It leaves out what the heap's own records take.
HeapStatus QueryHeapThroughRuntime();

}  // namespace quib::platform
