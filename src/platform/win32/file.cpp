/*
 * Implements files and folder operations on the ANSI calls of Windows. Open turns a mode into
 * access, sharing and disposition flags, and the File it answers owns the handle until its
 * destructor closes it. Failures come back as an empty optional, 0, -1, false or an empty list,
 * not as exceptions.
 */
#include "platform/file.h"

#include <windows.h>

#include <memory>

namespace quib::platform {
namespace {

struct OpenFlags {
  DWORD access;
  DWORD sharing;
  DWORD disposition;
};

OpenFlags FlagsFor(FileMode mode) {
  // Sharing deletion as well lets others rename or remove the file while it is open.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  switch (mode) {
    case FileMode::kRead: return {GENERIC_READ, kShareAll, OPEN_EXISTING};
    // Opening fails if someone already has the file open for writing, and later writers are
    // refused while this handle lives.
    case FileMode::kReadDenyWrite: return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
    // CREATE_ALWAYS empties an existing file, and sharing 0 keeps out other opens until the handle
    // is closed.
    case FileMode::kCreate: return {GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS};
    // OPEN_ALWAYS creates a missing file but keeps the contents of an existing one, with the
    // position at its start.
    case FileMode::kWriteShared: return {GENERIC_WRITE, kShareAll, OPEN_ALWAYS};
    case FileMode::kUpdateShared: break;
  }
  return {GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_ALWAYS};
}

HANDLE Native(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

std::optional<File> File::Open(const std::string& path, FileMode mode) {
  const OpenFlags flags = FlagsFor(mode);
  HANDLE handle = CreateFileA(path.c_str(), flags.access, flags.sharing, nullptr, flags.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return File(reinterpret_cast<intptr_t>(handle));
}

File::~File() {
  if (handle_ != kClosed) CloseHandle(Native(handle_));
}

size_t File::Read(void* buffer, size_t count) {
  DWORD done = 0;
  // 0 stands for a failed read as well as for the end of the file.
  return ReadFile(Native(handle_), buffer, count, &done, nullptr) ? done : 0;
}

size_t File::Write(const void* buffer, size_t count) {
  DWORD done = 0;
  return WriteFile(Native(handle_), buffer, count, &done, nullptr) ? done : 0;
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  // Seek casts the origin straight to the system's number, so these values must hold.
  static_assert(FILE_BEGIN == 0 && FILE_CURRENT == 1 && FILE_END == 2);
  LARGE_INTEGER position{.QuadPart = offset};
  // `position` goes in as the offset and comes back as the new distance from the start of the
  // file.
  if (!SetFilePointerEx(Native(handle_), position, &position, static_cast<DWORD>(origin))) {
    return -1;
  }
  return position.QuadPart;
}

// Cuts or extends the file at the current position, so Seek to the wanted size first.
bool File::Truncate() { return SetEndOfFile(Native(handle_)); }

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()); }

bool RenameFile(const std::string& from, const std::string& to) {
  // MoveFileA fails when the target already exists; it does not replace it.
  return MoveFileA(from.c_str(), to.c_str());
}

bool CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }

std::vector<std::string> ListFiles(const std::string& prefix) {
  constexpr DWORD kLeftOut =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  WIN32_FIND_DATAA found;
  // The star matches any ending, so a prefix ending in a backslash lists that whole folder.
  HANDLE opened = FindFirstFileA((prefix + '*').c_str(), &found);
  if (opened == INVALID_HANDLE_VALUE) return {};
  const std::unique_ptr<void, decltype(&FindClose)> search(opened, &FindClose);

  std::vector<std::string> names;
  do {
    // cFileName carries no folder: the prefix "data\a" yields "a1.txt", not "data\a1.txt".
    if ((found.dwFileAttributes & kLeftOut) == 0) names.emplace_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return names;
}

}  // namespace quib::platform
