#include "runtime/bytes.h"

#include <limits>

#include "runtime/exceptions.h"

namespace quib {

// On x86 a long double is the 80-bit float followed by padding.
static_assert(std::numeric_limits<long double>::digits == 64);

Extended Extended::From(long double value) {
  Extended result;
  std::memcpy(result.bytes.data(), &value, result.bytes.size());
  return result;
}

long double Extended::Value() const {
  long double value = 0;
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

void ByteReader::ThrowPastEnd() { throw ReadError("Unexpected end of data"); }

}  // namespace quib
