// A stream in movable global memory, whose block can be handed to another library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/tool_memory_stream.h"
#include "platform/shared_memory.h"

namespace quib {

// While the system answers "not enough memory", these try again every half second, for five
// seconds. On failure they answer kNone, and LastOsError tells why.
GlobalHandle SafeGlobalAlloc(uint32_t flags, size_t size);
GlobalHandle SafeGlobalReAlloc(GlobalHandle block, size_t size, uint32_t flags);

// Grows by half of what is asked for, and gives memory back when it is made much smaller.
class TMemStream final : public TToolMemoryStream {
 public:
  TMemStream() = default;
  ~TMemStream() override;

  // Takes `block` over and stands at its start; a negative `length` means the whole block. Setting
  // the length may resize the block, and 0 frees it: afterwards only the handle that SoftDestroy
  // answers is valid. If this raises, the block is still the caller's.
  static TMemStream CreateFromHandle(GlobalHandle block, int32_t length) { return {block, length}; }

  // Gives the block away, unlocked and without copying; kNone when there is none. The stream is
  // left empty.
  [[nodiscard]] GlobalHandle SoftDestroy() noexcept;

 private:
  TMemStream(GlobalHandle block, int32_t length);

  char* Realloc(size_t& capacity) override;
  char* Resize(size_t capacity);
  char* Lock() const;

  GlobalHandle handle_ = GlobalHandle::kNone;  // Locked for as long as the stream holds it.
};

}  // namespace quib
