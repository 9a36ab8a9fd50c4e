#include "sim/host/library.h"

#include <dlfcn.h>

#include "platform/exception.h"
#include "runtime/path.h"

namespace quib::sim {

// The library finds its companions among those that the program is linked with.
Library::Library(const std::string& name) {
  const std::string path = std::string(FolderOf(platform::OwnModulePath())) + name + ".so";
  void* library = dlopen(path.c_str(), RTLD_NOW);
  if (library == nullptr) throw OsError(dlerror());
  handle_ = InstanceHandle{reinterpret_cast<uintptr_t>(library)};
}

Library::~Library() { dlclose(reinterpret_cast<void*>(handle_)); }

}  // namespace quib::sim
