#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/stream.h"

namespace quib {

// A stream in a string. A write overwrites in place, and lengthens the string as far as it must.
// The position never leaves the string.
class tStringStream final : public TStream {
 public:
  // Stands at the start.
  explicit tStringStream(std::string text = {}) : text_(std::move(text)) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

  const std::string& DataString() const& { return text_; }
  std::string DataString() && { return std::move(text_); }

 private:
  std::string text_;
  size_t position_ = 0;
};

}  // namespace quib
