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

}  // namespace quib::platform
