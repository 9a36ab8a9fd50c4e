#include "foundation/global_memory_stream.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/memory_status.h"
#include "platform/system.h"
#include "runtime/format.h"

namespace quib {
namespace {

constexpr uint32_t kRetryPauseMs = 500;
constexpr uint32_t kRetryLimitMs = 5000;

template <class Allocate>
GlobalHandle WithRetries(Allocate allocate) {
  const auto lacks_memory = [](GlobalHandle block) {
    return block == GlobalHandle::kNone &&
           platform::LastOsError() == platform::kErrorNotEnoughMemory;
  };
  GlobalHandle block = allocate();
  if (!lacks_memory(block)) return block;

  const uint32_t first_failure = platform::TickCount();
  do {
    platform::SleepMilliseconds(kRetryPauseMs);
    block = allocate();
  } while (lacks_memory(block) && platform::TickCount() - first_failure < kRetryLimitMs);
  return block;
}

size_t RoundDown(size_t size) { return size - size % MemoryDelta; }

std::string AllocMemErrorText(size_t old_capacity, size_t new_capacity, uint32_t error) {
  const platform::VirtualMemoryStatus memory = platform::QueryVirtualMemory();
  const std::string request = old_capacity == 0
                                  ? Format("alloc (%d)", {new_capacity})
                                  : Format("realloc (from %d to %d)", {old_capacity, new_capacity});
  return Format("Stream Memory %s Error=%d, AvailVirtual=%d, VirtualOccupied=%d",
                {request, error, memory.available, memory.occupied});
}

}  // namespace

GlobalHandle SafeGlobalAlloc(uint32_t flags, size_t size) {
  return WithRetries([&] { return platform::AllocateGlobal(flags, size); });
}

GlobalHandle SafeGlobalReAlloc(GlobalHandle block, size_t size, uint32_t flags) {
  return WithRetries([&] { return platform::ReallocateGlobal(block, size, flags); });
}

TMemStream::TMemStream(GlobalHandle block, int32_t length) : handle_(block) {
  const size_t size = platform::GlobalBlockSize(block);
  SetMemory(Lock(), size, size);
  try {
    if (length >= 0) SetSize(length);
  } catch (...) {
    static_cast<void>(SoftDestroy());
    throw;
  }
}

TMemStream::~TMemStream() { platform::FreeGlobal(SoftDestroy()); }

GlobalHandle TMemStream::SoftDestroy() noexcept {
  SetMemory(nullptr, 0, 0);
  platform::UnlockGlobal(handle_);
  return std::exchange(handle_, GlobalHandle::kNone);
}

char* TMemStream::Realloc(size_t& capacity) {
  if (capacity == 0) {
    platform::FreeGlobal(SoftDestroy());
    return nullptr;
  }
  const size_t roomy = RoundDown(capacity + capacity / 2);
  capacity = RoundDown(capacity + MemoryDelta - 1);

  const bool grows = capacity > Capacity();
  const bool shrinks = capacity < Capacity() && roomy < Capacity();
  if (!grows && !shrinks) {
    capacity = Capacity();
    return Memory();
  }
  if (grows && Capacity() > 0) capacity = std::max(capacity, roomy);
  return Resize(capacity);
}

char* TMemStream::Resize(size_t capacity) {
  platform::UnlockGlobal(handle_);
  const GlobalHandle resized = handle_ == GlobalHandle::kNone
                                   ? SafeGlobalAlloc(platform::kGlobalMovable, capacity)
                                   : SafeGlobalReAlloc(handle_, capacity, platform::kGlobalMovable);
  if (resized == GlobalHandle::kNone) {
    const uint32_t error = platform::LastOsError();
    SetMemory(Lock(), View().size(), Capacity());  // It may have moved while it was unlocked.
    throw EReallocException(AllocMemErrorText(Capacity(), capacity, error));
  }
  handle_ = resized;
  return Lock();
}

char* TMemStream::Lock() const { return static_cast<char*>(platform::LockGlobal(handle_)); }

}  // namespace quib
