#include "runtime/file_stream.h"

#include <utility>

#include "platform/system.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

platform::File OpenOrThrow(const std::string& path, FileMode mode) {
  std::optional<platform::File> file = platform::File::Open(path, mode);
  if (!file) {
    const uint32_t error = platform::LastOsError();
    throw FileOpenError("File \"" + path + "\" cannot be opened: system error " +
                        std::to_string(error));
  }
  return std::move(*file);
}

}  // namespace

TFileStream::TFileStream(const std::string& path, FileMode mode) : file_(OpenOrThrow(path, mode)) {}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t position = file_.Seek(offset, origin);
  if (position < 0) ThrowLastOsError("Seeking in a file");
  return position;
}

void TFileStream::SetSize(int64_t size) {
  SetPosition(size);
  if (!file_.Truncate()) ThrowLastOsError("Resizing a file");
}

}  // namespace quib
