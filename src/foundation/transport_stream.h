// The form in which a stream crosses a library boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/unknown.h"
#include "runtime/ref.h"
#include "runtime/stream.h"

namespace quib {

// For one thread at a time.
struct ITransportStream : IUnknown {
  static constexpr Guid kIid{
      0x0BB9C771, 0xAC48, 0x4546, {0xB4, 0x97, 0x4A, 0x97, 0x5A, 0x57, 0x7A, 0x24}};

  // Both answer the number of bytes moved.
  virtual int32_t QUIB_REGISTER Read(void* buffer, int32_t count) = 0;
  virtual int32_t QUIB_REGISTER Write(const void* buffer, int32_t count) = 0;
  // Answers the new position.
  virtual int32_t QUIB_REGISTER Seek(int32_t offset, SeekOrigin origin) = 0;
  virtual void QUIB_REGISTER SetSize(int32_t size) = 0;

 protected:
  ~ITransportStream() = default;
};

// Another library's stream as one of ours. A count, offset or size beyond 32 bits raises
// RangeError.
class TTransportStream final : public TStream {
 public:
  // Holds a reference to `host` while it lives.
  explicit TTransportStream(ITransportStream* host);

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

 private:
  Ref<ITransportStream> host_;
};

}  // namespace quib
