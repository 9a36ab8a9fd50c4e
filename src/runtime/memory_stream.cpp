#include "runtime/memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/checked.h"
#include "runtime/managed.h"

namespace quib {
namespace {

// Sizes and positions are 32-bit wherever they leave the module.
size_t AsOffset(std::integral auto value) { return Narrow<size_t>(Narrow<int32_t>(value)); }

}  // namespace

TMemoryStream::TMemoryStream(std::string_view bytes) {
  WriteBytes(bytes);
  position_ = 0;
}

TMemoryStream::~TMemoryStream() { std::free(memory_); }

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (position_ >= size_ || count == 0) return 0;
  count = std::min(count, size_ - position_);
  std::memcpy(buffer, memory_ + position_, count);
  position_ += count;
  return count;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const size_t end = AsOffset(CheckedAdd(position_, count));
  if (end > capacity_) SetCapacity(end);
  if (position_ > size_) std::memset(memory_ + size_, 0, position_ - size_);
  std::memcpy(memory_ + position_, buffer, count);
  position_ = end;
  size_ = std::max(size_, end);
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::kCurrent) offset = CheckedAdd(offset, position_);
  if (origin == SeekOrigin::kEnd) offset = CheckedAdd(offset, size_);
  position_ = AsOffset(offset);
  return offset;
}

void TMemoryStream::SetSize(int64_t size) {
  const size_t new_size = AsOffset(size);
  SetCapacity(new_size);
  if (new_size > size_) std::memset(memory_ + size_, 0, new_size - size_);
  size_ = new_size;
  position_ = std::min(position_, size_);
}

char* TMemoryStream::Realloc(size_t& capacity) {
  if (capacity > 0 && capacity <= capacity_) {
    capacity = capacity_;
    return memory_;
  }
  if (capacity > 0) capacity = std::max({capacity, capacity_ + capacity_ / 2, size_t{256}});
  void* block = memory_;
  ReallocMem(block, capacity);
  return static_cast<char*>(block);
}

void TMemoryStream::SetMemory(char* memory, size_t size, size_t capacity) {
  memory_ = memory;
  size_ = size;
  capacity_ = capacity;
  position_ = std::min(position_, size_);
}

void TMemoryStream::SetCapacity(size_t capacity) {
  memory_ = Realloc(capacity);
  capacity_ = capacity;
}

}  // namespace quib
