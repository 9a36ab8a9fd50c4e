/*
 * Finds the module that holds this code, along with its path and resources, and looks up other
 * loaded libraries and their exports. ModuleOfThisCode is the base for the functions about the own
 * module. It searches by an address inside the module, so it finds a library rather than the
 * program that loaded it.
 */
#include "platform/module.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace quib::platform {
namespace {

HMODULE Native(InstanceHandle module) { return reinterpret_cast<HMODULE>(module); }
InstanceHandle Handle(HMODULE module) {
  return InstanceHandle{reinterpret_cast<uintptr_t>(module)};
}

// With flags 0 the call also adds a reference, which nothing here gives back; KeepOwnModuleLoaded
// relies on that.
HMODULE ModuleOfThisCode(DWORD flags) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags,
                     reinterpret_cast<const char*>(&ModuleOfThisCode), &module);
  return module;
}

}  // namespace

InstanceHandle OwnModule() {
  return Handle(ModuleOfThisCode(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT));
}

std::string OwnModulePath() {
  std::array<char, 256> path{};
  const DWORD length = GetModuleFileNameA(Native(OwnModule()), path.data(), path.size());
  // A path that does not fit reports length 256 and is cut to 255 characters; a failed call
  // reports 0 and gives an empty string.
  return {path.data(), std::min<size_t>(length, path.size() - 1)};
}

// By address, not by path: that also holds for a path that is too long or not in the code page.
void KeepOwnModuleLoaded() { ModuleOfThisCode(0); }

std::string_view OwnResource(const char* type, const char* name) {
  const HMODULE module = Native(OwnModule());
  // FindResourceA takes the name before the type, the reverse of this function's order.
  const HRSRC found = FindResourceA(module, name, type);
  const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  // The view points into the loaded module itself, so it must not outlive it.
  return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

InstanceHandle FindLoadedLibrary(const std::string& name) {
  // GetModuleHandleA adds no reference, so the handle holds only while someone else keeps the
  // library loaded.
  return Handle(GetModuleHandleA((name + ".dll").c_str()));
}

void* FindExport(InstanceHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(Native(library), name));
}

}  // namespace quib::platform
