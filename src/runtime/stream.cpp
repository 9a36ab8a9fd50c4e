#include "runtime/stream.h"

#include <algorithm>

#include "runtime/checked.h"

namespace quib {

int64_t TStream::Size() {
  const int64_t position = Position();
  const int64_t size = Seek(0, SeekOrigin::kEnd);
  SetPosition(position);
  return size;
}

int64_t TStream::Remaining() { return std::max<int64_t>(CheckedSub(Size(), Position()), 0); }

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (count > 0 && Read(buffer, count) != count) ThrowStreamReadError();
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count > 0 && Write(buffer, count) != count) ThrowStreamWriteError();
}

std::string TStream::ReadBytes(int64_t count) {
  if (count < 0 || count > Remaining()) ThrowStreamReadError();
  std::string bytes(Narrow<size_t>(count), '\0');
  ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void ThrowStreamReadError() { throw ReadError("Stream read error"); }
void ThrowStreamWriteError() { throw WriteError("Stream write error"); }

}  // namespace quib
