#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/stream.h"

namespace quib {

// The bytes of a stream from its position on, fetched in blocks as they are needed. All of them
// are kept, so that a reader can go back. Reading past the end raises ReadError, before any memory
// is taken.
class StreamInput {
 public:
  // The stream must outlive this.
  explicit StreamInput(TStream& stream);

  size_t Position() const { return position_; }
  // `position` is one that Position answered, before or after the present one.
  void GoBackTo(size_t position) { position_ = position; }

  // The views hold until the next call. Peek answers less at the end.
  std::string_view Peek(size_t count);
  std::string_view ReadBytes(size_t count);
  void Skip(size_t count) { ReadBytes(count); }
  // A length byte and the text.
  std::string_view ReadName() { return ReadBytes(Read<uint8_t>()); }

  template <WireValue T>
  T Read() {
    return ByteReader(ReadBytes(sizeof(T))).Read<T>();
  }
  uint8_t PeekByte();

  // Sets the stream just behind the last byte that was read, for whatever follows in it.
  void GiveBackUnread();

 private:
  size_t Remaining() const { return size_ - position_; }

  TStream& stream_;
  int64_t origin_;
  size_t size_;
  std::string fetched_;
  size_t position_ = 0;
};

}  // namespace quib
