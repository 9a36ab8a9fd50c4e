// The instance numbers of the probe, a small module built from the same frame as QUIB.
#pragma once

#include <cstdint>

namespace quib::test {

// Overrides nothing.
inline constexpr int32_t kPlainInstance = 1;
// From here on: Initialize answers own parameter 1, and SimpleTransaction has the host calculate
// the order under a lock. It raises kBusyCode if the lock is held, and kNoCardCode without a card.
inline constexpr int32_t kWorkingInstance = 2;

inline constexpr int32_t kBusyCode = 4001;
inline constexpr int32_t kNoCardCode = 4002;

}  // namespace quib::test
