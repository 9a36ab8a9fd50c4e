// Things that belong to the host, and that the module only hands back to it.
#pragma once

#include <cstdint>

namespace quib {

// One of the host's objects.
enum class HostObject : uint32_t { kNil = 0 };

#pragma pack(push, 1)
// Text in the host's memory. Only the host knows its length and may resize it, so it is read and
// written through HostAccess.
struct HostString {
  char* block = nullptr;
};
#pragma pack(pop)

}  // namespace quib
