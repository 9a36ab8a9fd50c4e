#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/stream.h"

namespace quib {

// A stream in one block of memory, of at most 2 GiB. Bytes that were never written read as zero.
// A descendant decides where the block lives and how it grows by overriding Realloc; its destructor
// must then call Clear.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  // Holds a copy of `bytes` and stands at their start.
  explicit TMemoryStream(std::string_view bytes);
  ~TMemoryStream() override;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  // Raises RangeError for a position before the start; one beyond the end is allowed.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;
  int64_t Size() override { return static_cast<int64_t>(size_); }

  // Empties the stream and gives its memory back.
  void Clear() { SetSize(0); }

  // The whole content; valid until the stream is next changed.
  std::string_view View() const { return {memory_, size_}; }
  size_t Capacity() const { return capacity_; }

 protected:
  // Called with the size that the stream needs whenever it outgrows its capacity or its size is
  // set. Answers the block, its content kept, and leaves the block's size in `capacity`; 0 asks to
  // free it. If it raises, the old block must still be there.
  virtual char* Realloc(size_t& capacity);

  char* Memory() const { return memory_; }
  // Takes over a block as it is, or with null forgets the present one without freeing it.
  void SetMemory(char* memory, size_t size, size_t capacity);

 private:
  void SetCapacity(size_t capacity);

  char* memory_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t position_ = 0;
};

}  // namespace quib
