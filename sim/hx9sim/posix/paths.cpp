/*
 * Takes the program's folder from the module's own path and shows paths unchanged.
 */
#include "sim/hx9sim/paths.h"

#include "platform/module.h"

namespace quib::sim {

std::filesystem::path ProgramFolder() {
  return std::filesystem::path(platform::OwnModulePath()).parent_path();
}

std::string PathForUser(const std::filesystem::path& path) { return path.string(); }

}  // namespace quib::sim
