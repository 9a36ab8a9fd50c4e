// The shared library (or program) that holds this code, and its neighbours in the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// The system's instance handle of a loaded module; 32 bits wide on Windows.
enum class InstanceHandle : uintptr_t { kNone = 0 };

namespace platform {

InstanceHandle OwnModule();

// The full path of the module's file; at most 255 characters on Windows.
std::string OwnModulePath();

// Takes one more reference on the module, which is never given back.
void KeepOwnModuleLoaded();

// The bytes of one of the module's own resources, valid while it is loaded; empty when there is no
// such resource. Only Windows modules have resources: elsewhere every one is missing.
std::string_view OwnResource(const char* type, const char* name);

// Finds a library that is already loaded, by its file name without folder and extension.
InstanceHandle FindLoadedLibrary(const std::string& name);

// Null when the library does not export the name.
void* FindExport(InstanceHandle library, const char* name);

}  // namespace platform
}  // namespace quib
