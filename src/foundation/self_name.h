// The file that this module was loaded from, as opposed to the host's program.
#pragma once

#include <string>

#include "platform/module.h"
#include "runtime/path.h"

namespace quib {

inline std::string GetModuleSelfPathName() { return platform::OwnModulePath(); }

// Without its folder.
inline std::string GetModuleSelfName() { return std::string(FileNameOf(GetModuleSelfPathName())); }

}  // namespace quib
