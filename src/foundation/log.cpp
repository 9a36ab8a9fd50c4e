#include "foundation/log.h"

#include <mutex>
#include <optional>
#include <utility>

#include "platform/file.h"
#include "platform/no_destructor.h"
#include "runtime/checked.h"
#include "runtime/path.h"
#include "runtime/text.h"

namespace quib {
namespace {

using platform::File;

constexpr int32_t kLargestInPlaceLimit = 2'000'000;
constexpr int32_t cBufLen = 32768;
constexpr std::string_view Mark = "|Cut|\r\n";

// The lock is held while the file is open, so lines never interleave or meet a rotation.
struct LogState {
  std::mutex mutex;
  std::string name;
};

LogState& TheLog() {
  static NoDestructor<LogState> log;
  return *log;
}

void Append(const std::string& name, std::string_view bytes) {
  if (!platform::FileExists(name)) CreateFolders(FolderOf(name));
  std::optional<File> file = File::Open(name, FileMode::kWriteShared);
  if (file && file->Seek(0, SeekOrigin::kEnd) >= 0) file->Write(bytes.data(), bytes.size());
}

void CheckRenameOldLog(const std::string& name, int32_t limit) {
  std::optional<File> file = File::Open(name, FileMode::kUpdateShared);
  if (!file || file->Seek(0, SeekOrigin::kEnd) < limit) return;
  file.reset();

  const std::string previous = WithExtension(name, ".tx1");
  const std::string oldest = WithExtension(name, ".tx2");
  if (platform::FileExists(previous)) {
    platform::RemoveFile(oldest);
    platform::RenameFile(previous, oldest);
  }
  platform::RenameFile(name, previous);
}

void CutInPlace(const std::string& name, int32_t limit) {
  std::optional<File> file = File::Open(name, FileMode::kUpdateShared);
  if (!file) return;
  const int64_t size = Narrow<int32_t>(file->Seek(0, SeekOrigin::kEnd));
  if (size - limit <= cBufLen) return;

  file->Seek(0, SeekOrigin::kStart);
  auto write_at = Narrow<int64_t>(file->Write(Mark.data(), Mark.size()));
  std::string block(cBufLen, '\0');
  for (int64_t read_at = size - limit / cBufLen * int64_t{cBufLen}; read_at < size;
       read_at += cBufLen) {
    file->Seek(read_at, SeekOrigin::kStart);
    const size_t count = file->Read(block.data(), block.size());
    file->Seek(write_at, SeekOrigin::kStart);
    write_at += Narrow<int64_t>(file->Write(block.data(), count));
  }
  file->Truncate();
}

}  // namespace

std::string LogName() {
  const std::lock_guard lock(TheLog().mutex);
  return TheLog().name;
}

void SetLogName(std::string path) {
  const std::lock_guard lock(TheLog().mutex);
  TheLog().name.swap(path);
}

void Log(std::string_view line) {
  const std::lock_guard lock(TheLog().mutex);
  if (!TheLog().name.empty()) Append(TheLog().name, std::string(line).append(kCrLf));
}

void CutLogIfMore(int32_t limit) {
  const std::lock_guard lock(TheLog().mutex);
  if (TheLog().name.empty()) return;
  if (limit > kLargestInPlaceLimit) {
    CheckRenameOldLog(TheLog().name, limit);
  } else {
    CutInPlace(TheLog().name, limit);
  }
}

void StopLog() { SetLogName({}); }

}  // namespace quib
