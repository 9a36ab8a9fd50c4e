#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace quib::platform {
namespace {

int FlagsFor(FileMode mode) {
  switch (mode) {
    case FileMode::kRead:
    case FileMode::kReadDenyWrite: return O_RDONLY;
    case FileMode::kCreate: return O_RDWR | O_CREAT | O_TRUNC;
    case FileMode::kWriteShared: return O_WRONLY | O_CREAT;
    case FileMode::kUpdateShared: break;
  }
  return O_RDWR | O_CREAT;
}

int Native(intptr_t handle) { return static_cast<int>(handle); }

// Repeats `step(bytes done so far)` until `count` bytes have moved or it makes no progress.
template <class Step>
size_t Transfer(size_t count, Step step) {
  size_t done = 0;
  while (done < count) {
    const ssize_t moved = step(done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;
    done += static_cast<size_t>(moved);
  }
  return done;
}

}  // namespace

std::optional<File> File::Open(const std::string& path, FileMode mode) {
  const int handle = open(path.c_str(), FlagsFor(mode) | O_CLOEXEC, 0666);
  if (handle < 0) return std::nullopt;
  return File(handle);
}

File::~File() {
  if (handle_ != kClosed) close(Native(handle_));
}

size_t File::Read(void* buffer, size_t count) {
  return Transfer(count, [&](size_t done) {
    return read(Native(handle_), static_cast<char*>(buffer) + done, count - done);
  });
}

size_t File::Write(const void* buffer, size_t count) {
  return Transfer(count, [&](size_t done) {
    return write(Native(handle_), static_cast<const char*>(buffer) + done, count - done);
  });
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);
  return lseek(Native(handle_), offset, static_cast<int>(origin));
}

bool File::Truncate() { return ftruncate(Native(handle_), Seek(0, SeekOrigin::kCurrent)) == 0; }

bool FileExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  return access(to.c_str(), F_OK) != 0 && std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

std::vector<std::string> ListFiles(const std::string& prefix) {
  const size_t name_start = prefix.rfind('/') + 1;
  std::vector<std::string> names;
  std::error_code ignored;
  for (std::filesystem::directory_iterator entry(prefix.substr(0, name_start) + ".", ignored), end;
       entry != end; entry.increment(ignored)) {
    const std::string name = entry->path().filename();
    if (name.starts_with(prefix.substr(name_start)) && entry->is_regular_file(ignored)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quib::platform
