// File names as text; only CreateFolders touches the disk.
#pragma once

#include <string>
#include <string_view>

namespace quib {

// Everything up to and including the last path delimiter.
std::string_view FolderOf(std::string_view path);
std::string_view FileNameOf(std::string_view path);

// With its dot; empty when the file name has none.
std::string_view ExtensionOf(std::string_view path);
// Replaces the extension, or appends it to a name that has none.
std::string WithExtension(std::string_view path, std::string_view extension);

// Creates the folder and its missing parents, as far as the system lets it.
void CreateFolders(std::string_view folder);

}  // namespace quib
