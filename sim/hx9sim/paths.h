// Paths that hold any character, also where the system's code page does not.
#pragma once

#include <filesystem>
#include <string>

namespace quib::sim {

std::filesystem::path ProgramFolder();

// An absolute path in UTF-8, as the user would type it: under Wine, the Linux one.
std::string PathForUser(const std::filesystem::path& path);

}  // namespace quib::sim
