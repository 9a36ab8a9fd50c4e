#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/file.h"
#include "runtime/bytes.h"

namespace quib {

// Bytes with a position. A stream is used by one thread at a time.
class TStream {
 public:
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Both answer the number of bytes moved, which may be less than `count`.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Answers the new position.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual void SetSize(int64_t size) = 0;
  virtual int64_t Size();

  int64_t Position() { return Seek(0, SeekOrigin::kCurrent); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::kStart); }
  // The bytes between the position and the end.
  int64_t Remaining();

  // These move all the bytes, or raise ReadError or WriteError.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
  void WriteBytes(std::string_view bytes) { WriteBuffer(bytes.data(), bytes.size()); }
  // `count` may come from outside: it is tested before any memory is taken.
  std::string ReadBytes(int64_t count);
  std::string ReadRest() { return ReadBytes(Remaining()); }

  template <WireValue T>
  T ReadValue() {
    T value;
    ReadBuffer(&value, sizeof value);
    return value;
  }
  template <WireValue T>
  void WriteValue(const std::type_identity_t<T>& value) {
    WriteBuffer(&value, sizeof value);
  }

 protected:
  TStream() = default;
};

// Raise ReadError "Stream read error" and WriteError "Stream write error".
[[noreturn]] void ThrowStreamReadError();
[[noreturn]] void ThrowStreamWriteError();

}  // namespace quib
