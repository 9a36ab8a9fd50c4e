// Files and folders. Paths are 8-bit text in the system's code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/abi.h"

namespace quib {

// The values are those of ITransportStream::Seek.
enum class SeekOrigin : uint16_t { kStart = 0, kCurrent = 1, kEnd = 2 };

enum class FileMode {
  kRead,           // An existing file; others may do anything meanwhile.
  kReadDenyWrite,  // An existing file; others may only read (on Windows).
  kCreate,         // A new or emptied file, to read and write; not shared (on Windows).
  kWriteShared,    // An existing or new file; others may read, write, rename and delete it.
  kUpdateShared,   // The same, to read as well.
};

namespace platform {

// The characters that end the folder part of a path.
inline constexpr std::string_view kPathDelimiters = kIsWin32 ? "\\/:" : "/";

// An open file. No operation throws: LastOsError tells why one failed.
class File {
 public:
  static std::optional<File> Open(const std::string& path, FileMode mode);

  File(File&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}
  File& operator=(File&&) = delete;
  ~File();

  // Both answer the number of bytes moved, which is short at the end of the file or on an error.
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);

  // Answers the new position, or -1.
  int64_t Seek(int64_t offset, SeekOrigin origin);

  // Ends the file at the current position.
  bool Truncate();

 private:
  static constexpr intptr_t kClosed = -1;

  explicit File(intptr_t handle) : handle_(handle) {}

  intptr_t handle_;
};

// False for a folder.
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Fails when `to` exists.
bool RenameFile(const std::string& from, const std::string& to);
// Creates one folder; its parent must exist.
bool CreateFolder(const std::string& path);

// The names, without their folder, of the files whose path begins with `prefix`. Folders, and on
// Windows hidden and system files, are left out.
std::vector<std::string> ListFiles(const std::string& prefix);

}  // namespace platform
}  // namespace quib
