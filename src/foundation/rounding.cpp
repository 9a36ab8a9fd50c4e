/*
 * Divides integers under a rounding rule and judges whether products fit 63 bits. ARound truncates
 * toward zero, then lets the remainder and the rule decide whether to go one step further from
 * zero. Random ties draw on the shared NumRandSeed, so each draw affects the next.
 */
#include "foundation/rounding.h"

#include <bit>

#include "runtime/checked.h"

namespace quib {
namespace {

bool HalfGoesAway(int64_t truncated, TRoundRule rule) {
  switch (rule) {
    case rrMath: return true;
    case rrHalfRandom: return NumRandom(2) == 1;
    case rrBank: return truncated % 2 != 0;
    default: return false;
  }
}

bool GoesAway(int64_t truncated, uint64_t remainder, uint64_t divisor, TRoundRule rule) {
  if (remainder == 0 || rule == rrAllDown) return false;
  if (rule == rrAllUp) return true;
  // Comparing the remainder with what is missing to the next step finds the nearer side: 7 / 4
  // leaves 3 with 1 missing, so it goes away from zero to 2.
  const uint64_t missing = divisor - remainder;
  return remainder == missing ? HalfGoesAway(truncated, rule) : remainder > missing;
}

}  // namespace

constinit std::atomic<uint32_t> NumRandSeed = 0;

int64_t ARound(int64_t value, int64_t divisor, TRoundRule rule) {
  const int64_t truncated = CheckedDiv(value, divisor);
  if (!GoesAway(truncated, Magnitude(value % divisor), Magnitude(divisor), rule)) return truncated;
  // The direction comes from the operands because the truncated quotient may be 0: -3 / 4 must
  // become -1.
  return CheckedAdd(truncated, SignOne(value) * SignOne(divisor));
}

int64_t DecStep(uint8_t zeros) {
  int64_t step = 1;
  for (int i = 0; i < zeros; ++i) step = CheckedMul(step, 10);
  return step;
}

int32_t BitsUsed(int64_t value) {
  return Narrow<int32_t>(std::bit_width(Narrow<uint64_t>(CheckedAbs(value))));
}

// A product has at most as many bits as its factors together. As 10 takes 4 bits, the other factor
// may use 59.
bool MayOverflow(int64_t a, int64_t b) { return BitsUsed(a) + BitsUsed(b) > 63; }

void CheckOverflow(int64_t a, int64_t b) {
  if (MayOverflow(a, b)) throw eNumericException("MulNum: Int64 overflow");
}

int32_t NumRandom(int32_t range) {
  // Two threads may take the same step, which does no harm.
  const uint32_t seed = NumRandSeed * 134775813U + 1;
  NumRandSeed = seed;
  // Takes the high half of the product, which scales the seed to the range without a division.
  return LowBits<int32_t>(uint64_t{seed} * LowBits<uint32_t>(range) >> 32);
}

}  // namespace quib
