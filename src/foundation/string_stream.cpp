/*
 * Reads and writes a string at a position that stays between 0 and its length. Seek and SetSize
 * keep it there, which copy and replace rely on, as both throw for a position past the end.
 */
#include "foundation/string_stream.h"

#include <algorithm>

#include "runtime/checked.h"

namespace quib {

size_t tStringStream::Read(void* buffer, size_t count) {
  count = text_.copy(static_cast<char*>(buffer), count, position_);
  position_ += count;
  return count;
}

size_t tStringStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  // Checked before the text changes, so a write that would end beyond 32 bits leaves text and
  // position alone.
  const auto end = Narrow<int32_t>(CheckedAdd(position_, count));
  text_.replace(position_, count, static_cast<const char*>(buffer), count);
  position_ = Narrow<size_t>(end);
  return count;
}

int64_t tStringStream::Seek(int64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::kCurrent) offset = CheckedAdd(offset, position_);
  if (origin == SeekOrigin::kEnd) offset = CheckedAdd(offset, text_.size());
  offset = std::clamp<int64_t>(offset, 0, Narrow<int64_t>(text_.size()));
  position_ = Narrow<size_t>(offset);
  return offset;
}

void tStringStream::SetSize(int64_t size) {
  // The inner conversion limits the size to 32 bits, the outer one refuses a negative size. Growth
  // appends zero characters.
  text_.resize(Narrow<size_t>(Narrow<int32_t>(size)));
  position_ = std::min(position_, text_.size());
}

}  // namespace quib
