// Integer arithmetic that raises instead of wrapping. All values from outside go through it.
#pragma once

#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

#include "runtime/exceptions.h"

namespace quib {

// Raises RangeError when the value does not fit.
template <std::integral To, std::integral From>
constexpr To Narrow(From value) {
  if (!std::in_range<To>(value)) ThrowRangeError();
  return static_cast<To>(value);
}

// Keeps the low bits, for the fields that the protocol cuts on purpose.
template <std::integral To, std::integral From>
constexpr To LowBits(From value) {
  return static_cast<To>(value);
}

// These raise OverflowError. The result has the type of the first operand.
template <std::integral T>
constexpr T CheckedAdd(T a, std::integral auto b) {
  T result{};
  if (__builtin_add_overflow(a, b, &result)) ThrowOverflowError();
  return result;
}

template <std::integral T>
constexpr T CheckedSub(T a, std::integral auto b) {
  T result{};
  if (__builtin_sub_overflow(a, b, &result)) ThrowOverflowError();
  return result;
}

template <std::integral T>
constexpr T CheckedMul(T a, std::integral auto b) {
  T result{};
  if (__builtin_mul_overflow(a, b, &result)) ThrowOverflowError();
  return result;
}

template <std::signed_integral T>
constexpr T CheckedNegate(T value) {
  return CheckedSub(T{0}, value);
}

template <std::signed_integral T>
constexpr T CheckedAbs(T value) {
  return value < 0 ? CheckedNegate(value) : value;
}

// Truncates toward zero. Raises DivisionByZeroError as well.
template <std::signed_integral T>
constexpr T CheckedDiv(T a, std::type_identity_t<T> b) {
  if (b == 0) ThrowDivisionByZero();
  return b == -1 ? CheckedNegate(a) : static_cast<T>(a / b);
}

// The absolute value, which as an unsigned number always fits.
template <std::signed_integral T>
constexpr std::make_unsigned_t<T> Magnitude(T value) {
  const auto bits = static_cast<std::make_unsigned_t<T>>(value);
  return value < 0 ? static_cast<std::make_unsigned_t<T>>(~bits + 1) : bits;
}

}  // namespace quib
