#pragma once

#include <string>

#include "platform/file.h"
#include "runtime/stream.h"

namespace quib {

// A file, open as long as the stream lives.
class TFileStream final : public TStream {
 public:
  // Raises FileOpenError.
  TFileStream(const std::string& path, FileMode mode);

  size_t Read(void* buffer, size_t count) override { return file_.Read(buffer, count); }
  size_t Write(const void* buffer, size_t count) override { return file_.Write(buffer, count); }
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

 private:
  platform::File file_;
};

}  // namespace quib
