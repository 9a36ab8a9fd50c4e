/*
 * Finds the running program's folder, and spells a path as the user's own system does, which under
 * Wine means a Unix path.
 */
#include "sim/hx9sim/paths.h"

#include <windows.h>

#include "platform/code_page.h"
#include "platform/module.h"
#include "runtime/scope.h"

namespace quib::sim {

std::filesystem::path ProgramFolder() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, 0);
  // The call returns the length without the closing zero, so this cuts the buffer down to the
  // path.
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  return std::filesystem::path(path).parent_path();
}

std::string PathForUser(const std::filesystem::path& path) {
  const auto to_unix = reinterpret_cast<char* (*)(const wchar_t*)>(
      platform::FindExport(platform::FindLoadedLibrary("kernel32"), "wine_get_unix_file_name"));
  // Wine's kernel32 exports this function and that of Windows does not; there the path goes out as
  // UTF-8.
  char* unix_path = to_unix != nullptr ? to_unix(path.c_str()) : nullptr;
  if (unix_path == nullptr) return platform::FromUtf16(path.u16string(), platform::kUtf8CodePage);
  // Wine allocates the string on the process heap, and the caller must free it there.
  const OnExit free_path([&] { HeapFree(GetProcessHeap(), 0, unix_path); });

  // Wine goes the long way, through the link in its prefix that leads to the root.
  constexpr std::string_view kRootLink = "/dosdevices/z:";
  const std::string_view found = unix_path;
  const size_t link = found.find(kRootLink);
  // "/home/ann/.wine/dosdevices/z:/srv/sim" becomes "/srv/sim".
  return std::string(link == std::string_view::npos ? found
                                                    : found.substr(link + kRootLink.size()));
}

}  // namespace quib::sim
