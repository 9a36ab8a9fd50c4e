#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/transport_stream.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"

namespace quib {

// The unit in which TMemStream and tHeapMemStream take memory.
inline constexpr size_t MemoryDelta = 16384;

// A stream could not get the memory it needs; it keeps what it had.
QUIB_EXCEPTION(EReallocException, StreamError);

// A memory stream that other libraries can use. Their references count nothing: the stream lives
// as long as its owner keeps it.
class TToolMemoryStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;

  ITransportStream* AsTransportStream() { return &transport_; }
  // Knows IUnknown and ITransportStream.
  virtual int32_t QueryInterface(const Guid& iid, void** result);

  // The whole content, whatever the position.
  std::string AllMemoryString() const { return std::string(View()); }

 private:
  // A member and not a base, because its methods share their names with the stream's own.
  class Transport final : public ITransportStream {
   public:
    explicit Transport(TToolMemoryStream& stream) : stream_(stream) {}

    int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) override;
    int32_t QUIB_STDCALL _AddRef() override { return -1; }
    int32_t QUIB_STDCALL _Release() override { return -1; }

    int32_t QUIB_REGISTER Read(void* buffer, int32_t count) override;
    int32_t QUIB_REGISTER Write(const void* buffer, int32_t count) override;
    int32_t QUIB_REGISTER Seek(int32_t offset, SeekOrigin origin) override;
    void QUIB_REGISTER SetSize(int32_t size) override;

   private:
    TToolMemoryStream& stream_;
  };

  Transport transport_{*this};
};

}  // namespace quib
