#include <utility>

#include "foundation/lzw.h"
#include "foundation/lzw_format.h"
#include "runtime/checked.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

// So that the pending bits and a count never pass the 32 bits of the value.
constexpr uint32_t kLongestCount = 24;

void RequireBits(int32_t count, uint8_t fill) {
  Require(count >= 0 && std::cmp_less_equal(count, kLongestCount) && fill < 8,
          "a count of at most 24 bits, and fewer than 8 bits pending");
}

}  // namespace

LzwResult WriteBits(TStream& dest, int32_t count, int32_t data, uint8_t& cache, uint8_t& fill) {
  RequireBits(count, fill);
  const uint32_t value =
      (LowBits<uint32_t>(data) & lzw::AllOnes(Narrow<uint32_t>(count))) << fill | cache;
  const uint32_t total = Narrow<uint32_t>(count) + fill;
  fill = LowBits<uint8_t>(total % 8);
  cache = LowBits<uint8_t>(value >> (total - fill));

  const size_t whole = total / 8;
  if (whole == 0) return cOk;
  uint8_t bytes[sizeof value];
  for (size_t i = 0; i < whole; ++i) bytes[i] = LowBits<uint8_t>(value >> (8 * i));
  return dest.Write(bytes, whole) == whole ? cOk : cErrWrite;
}

bool ReadBits(TStream& sour, uint8_t count, int32_t& data, uint8_t& cache, uint8_t& fill) {
  RequireBits(count, fill);
  uint32_t value = cache;
  bool complete = true;
  if (fill < count) {
    const size_t length = (count - fill + 7U) / 8;
    uint8_t bytes[sizeof value] = {};
    complete = sour.Read(bytes, length) == length;
    uint32_t read = 0;
    for (size_t i = 0; i < length; ++i) read |= uint32_t{bytes[i]} << (8 * i);
    value = read << fill | cache;
    fill = LowBits<uint8_t>(8 * length + fill - count);
  } else {
    fill = LowBits<uint8_t>(fill - count);
  }
  cache = LowBits<uint8_t>(value >> count);
  data = Narrow<int32_t>(value & lzw::AllOnes(count));
  return complete;
}

}  // namespace quib
