#include "foundation/heap_memory_stream.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/memory_status.h"
#include "runtime/format.h"
#include "runtime/managed.h"

namespace quib {
namespace {

// Left free in every block, so that with the heap's own header it fills whole units.
constexpr size_t kHeapHeaderSize = 4;

size_t RoundDown(size_t size) {
  return (size + kHeapHeaderSize) / MemoryDelta * MemoryDelta - kHeapHeaderSize;
}

size_t GrownCapacity(size_t capacity, size_t needed) {
  const size_t enough = RoundDown(needed + MemoryDelta - 1);
  return capacity == 0 ? enough : std::max(enough, RoundDown(capacity + capacity / 4));
}

std::string HeapErrorText(std::string_view class_name, size_t old_capacity, size_t new_capacity) {
  const platform::VirtualMemoryStatus memory = platform::QueryVirtualMemory();
  const platform::HeapStatus heap = platform::QueryHeap();
  const std::string request = old_capacity == 0
                                  ? Format("alloc (%d)", {new_capacity})
                                  : Format("realloc (from %d to %d)", {old_capacity, new_capacity});
  return Format(
      "%s memory %s Error=\"Out of memory\", AvailVirtual=%d, VirtualOccupied=%d, "
      "Heap Allocated=%d, Heap AddrSpace=%d",
      {class_name, request, memory.available, memory.occupied, heap.allocated, heap.address_space});
}

}  // namespace

char* tHeapMemStream::Realloc(size_t& capacity) {
  if (capacity > 0) {
    capacity = capacity > Capacity() ? GrownCapacity(Capacity(), capacity) : Capacity();
  }
  if (capacity == Capacity()) return Memory();

  void* block = Memory();
  try {
    ReallocMem(block, capacity);
  } catch (const std::bad_alloc&) {
    throw EReallocException(HeapErrorText(ClassName(), Capacity(), capacity));
  }
  return static_cast<char*>(block);
}

}  // namespace quib
