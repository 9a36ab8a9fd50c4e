/*
 * Derives memory figures from the address-space limit, the kernel's page count for this process
 * and glibc's malloc statistics.
 */
#include "platform/memory_status.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace quib::platform {

VirtualMemoryStatus QueryVirtualMemory() {
  constexpr uint64_t kUserAddressSpace = uint64_t{1} << 47;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  // Without a limit rlim_cur is the largest rlim_t, so the 47-bit bound wins.
  const uint64_t total = std::min<uint64_t>(limit.rlim_cur, kUserAddressSpace);

  uint64_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const uint64_t occupied = pages * static_cast<uint64_t>(getpagesize());
  // The inner minimum keeps the unsigned difference at 0 instead of wrapping when more is occupied
  // than total.
  return {.available = total - std::min(total, occupied), .occupied = occupied};
}

HeapStatus QueryHeap() {
  const struct mallinfo2 heap = mallinfo2();
  // Blocks that malloc maps singly are counted in hblkhd and not in arena, so both sums add it.
  return {.allocated = heap.uordblks + heap.hblkhd, .address_space = heap.arena + heap.hblkhd};
}

HeapStatus QueryHeapThroughRuntime() { return QueryHeap(); }

}  // namespace quib::platform
