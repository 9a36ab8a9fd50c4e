#include "sim/host/library.h"

#include <windows.h>

#include "platform/exception.h"

namespace quib::sim {

// The program's own folder is the first that the loader searches.
Library::Library(const std::string& name) {
  const HMODULE module = LoadLibraryA((name + ".dll").c_str());
  if (module == nullptr) ThrowLastOsError("Loading " + name + ".dll");
  handle_ = InstanceHandle{reinterpret_cast<uintptr_t>(module)};
}

Library::~Library() { FreeLibrary(reinterpret_cast<HMODULE>(handle_)); }

}  // namespace quib::sim
