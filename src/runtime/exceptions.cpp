#include "runtime/exceptions.h"

#include <string>

namespace quib {

void ThrowRangeError() { throw RangeError("Value out of range"); }
void ThrowOverflowError() { throw OverflowError("Integer overflow"); }
void ThrowDivisionByZero() { throw DivisionByZeroError("Division by zero"); }

void ThrowAssertionError(std::string_view invariant) {
  throw AssertionError("Assertion failed: " + std::string(invariant));
}

}  // namespace quib
