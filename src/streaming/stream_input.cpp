#include "streaming/stream_input.h"

#include <algorithm>

#include "runtime/checked.h"

namespace quib {
namespace {

constexpr size_t kBlockSize = 2048;

}  // namespace

StreamInput::StreamInput(TStream& stream)
    : stream_(stream), origin_(stream.Position()), size_(Narrow<size_t>(stream.Remaining())) {}

std::string_view StreamInput::Peek(size_t count) {
  count = std::min(count, Remaining());
  const size_t have = fetched_.size();
  if (position_ + count > have) {
    std::string block(std::min(std::max(position_ + count - have, kBlockSize), size_ - have), '\0');
    stream_.SetPosition(CheckedAdd(origin_, have));
    stream_.ReadBuffer(block.data(), block.size());
    fetched_ += block;
  }
  return std::string_view(fetched_).substr(position_, count);
}

std::string_view StreamInput::ReadBytes(size_t count) {
  if (count > Remaining()) ThrowStreamReadError();
  const std::string_view bytes = Peek(count);
  position_ += count;
  return bytes;
}

uint8_t StreamInput::PeekByte() {
  const auto byte = Read<uint8_t>();
  --position_;
  return byte;
}

void StreamInput::GiveBackUnread() { stream_.SetPosition(CheckedAdd(origin_, position_)); }

}  // namespace quib
