#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

namespace quib::platform {
namespace {

InstanceHandle Handle(void* module) { return InstanceHandle{reinterpret_cast<uintptr_t>(module)}; }

// With glibc this is also the handle that dlopen answers.
link_map* LinkMapOfThisCode() {
  Dl_info info{};
  void* map = nullptr;
  dladdr1(reinterpret_cast<void*>(&LinkMapOfThisCode), &info, &map, RTLD_DL_LINKMAP);
  return static_cast<link_map*>(map);
}

}  // namespace

InstanceHandle OwnModule() { return Handle(LinkMapOfThisCode()); }

std::string OwnModulePath() {
  const std::string name = LinkMapOfThisCode()->l_name;  // Empty for the program itself.
  return name.empty() ? std::filesystem::read_symlink("/proc/self/exe")
                      : std::filesystem::absolute(name);
}

void KeepOwnModuleLoaded() { dlopen(LinkMapOfThisCode()->l_name, RTLD_NOW | RTLD_NOLOAD); }

std::string_view OwnResource(const char* /*type*/, const char* /*name*/) { return {}; }

InstanceHandle FindLoadedLibrary(const std::string& name) {
  void* library = dlopen((name + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);  // Whoever loaded it keeps it.
  return Handle(library);
}

void* FindExport(InstanceHandle library, const char* name) {
  return dlsym(reinterpret_cast<void*>(library), name);
}

}  // namespace quib::platform
