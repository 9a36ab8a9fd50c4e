// A 64-bit tick count made of the 32-bit one, for Windows before Vista.
#pragma once

#include <cstdint>

namespace quib::xp {

// The count after `last` (0 for none yet) on a 32-bit reading of `now`, which wraps every 49.7
// days. The count goes on past a wrap as long as readings come at least every 24 days; a reading
// that is older than `last`, as another thread's may be, leaves it as it is.
constexpr uint64_t NextTickCount(uint64_t last, uint32_t now) {
  if (last == 0) return now;
  const auto ahead = static_cast<int32_t>(now - static_cast<uint32_t>(last));
  return ahead <= 0 ? last : last + static_cast<uint32_t>(ahead);
}

}  // namespace quib::xp
