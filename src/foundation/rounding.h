// The integer arithmetic under TNumeric.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/exception.h"

namespace quib {

QUIB_EXCEPTION(eNumericException, Exception);

// Any higher value rounds as rrHalfDown does.
enum TRoundRule : uint8_t {
  rrMath = 0,        // To the nearer; a half away from zero.
  rrHalfDown = 1,    // To the nearer; a half toward zero.
  rrHalfRandom = 2,  // To the nearer; a half as NumRandom decides.
  rrAllUp = 3,       // Away from zero.
  rrUp = rrAllUp,
  rrAllDown = 4,  // Toward zero.
  rrBank = 5,     // To the nearer; a half to the even one.
};

// The highest power of ten that fits 64 bits.
inline constexpr int32_t Max10Power = 18;

// `value` / `divisor`, rounded. Raises DivisionByZeroError.
int64_t ARound(int64_t value, int64_t divisor, TRoundRule rule);

// 10^zeros. Raises OverflowError above Max10Power.
int64_t DecStep(uint8_t zeros);

// -1 for a negative value, else 1.
constexpr int32_t SignOne(int64_t value) { return value < 0 ? -1 : 1; }

// The significant bits of the absolute value. Raises OverflowError for the smallest value.
int32_t BitsUsed(int64_t value);
// Judges by the factors' bits alone, so it is also true for some products that would just fit.
bool MayOverflow(int64_t a, int64_t b);
// Raises eNumericException when MayOverflow.
void CheckOverflow(int64_t a, int64_t b);

// 0 at load, so that every load of the module breaks its ties alike.
extern constinit std::atomic<uint32_t> NumRandSeed;
// From 0 to `range` - 1.
int32_t NumRandom(int32_t range);

}  // namespace quib
