#include "runtime/path.h"

#include "platform/file.h"

namespace quib {

std::string_view FolderOf(std::string_view path) {
  const size_t delimiter = path.find_last_of(platform::kPathDelimiters);
  return delimiter == std::string_view::npos ? std::string_view() : path.substr(0, delimiter + 1);
}

std::string_view FileNameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

std::string_view ExtensionOf(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string WithExtension(std::string_view path, std::string_view extension) {
  path.remove_suffix(ExtensionOf(path).size());
  return std::string(path).append(extension);
}

void CreateFolders(std::string_view folder) {
  for (size_t end = 1; end <= folder.size(); ++end) {
    if (end == folder.size() ||
        platform::kPathDelimiters.find(folder[end]) != std::string_view::npos) {
      platform::CreateFolder(std::string(folder.substr(0, end)));
    }
  }
}

}  // namespace quib
