/*
 * Does decimal arithmetic on a 64-bit mantissa plus a count of digits. Sums bring the other
 * operand to this number's digits with ToDec and then add. Products and quotients are first formed
 * as a Scaled with its own digits, which ToDec then fits to the target. Each operation assigns
 * value_ only after the last step that can raise, which is what keeps a failed one from changing
 * the number.
 */
#include "foundation/numeric.h"

#include <algorithm>

#include "foundation/money_text.h"
#include "foundation/text_routines.h"
#include "platform/locale.h"
#include "runtime/checked.h"

namespace quib {
namespace {

using Scaled = TNumeric::Scaled;

// The value must not be 0.
Scaled WithoutTrailingZeros(Scaled number) {
  // For 0 this loop would never end. The digits may drop below none: 1200 with 0 digits becomes 12
  // with -2.
  for (; number.value % 10 == 0; number.value /= 10) --number.decimal;
  return number;
}

// Only digits behind the point may be given up.
Scaled ShortenedProduct(Scaled a, Scaled b) {
  const auto rounded_b = [&](int32_t dropped) {
    return ARound(b.value, DecStep(Narrow<uint8_t>(dropped)), rrMath);
  };
  // Dropping all of b's decimals leaves its whole part, the shortest form allowed. Once that
  // passes, the loop below must stop by b.decimal, since stripping zeros only makes a smaller.
  CheckOverflow(a.value, rounded_b(b.decimal));
  // Removing a's zeros costs no accuracy and leaves more room for b's digits.
  a = WithoutTrailingZeros(a);
  // Each try rounds the original b again, so roundings do not pile up. For 123456789012 (37 bits)
  // and 12345678901234, dropping 5 digits leaves 27 bits, one too many in all; dropping 6 leaves
  // 12345679 with 24 bits, which fits.
  int32_t dropped = 0;
  while (MayOverflow(a.value, rounded_b(dropped))) ++dropped;
  return {a.value * rounded_b(dropped), a.decimal + b.decimal - dropped};
}

Scaled Product(Scaled a, Scaled b) {
  if (MayOverflow(a.value, b.value)) return ShortenedProduct(a, b);
  return {a.value * b.value, a.decimal + b.decimal};
}

}  // namespace

void TNumeric::SetDecimal(uint8_t decimal) {
  // The temporary has the new digits and converts from the old ones, so decimal_ may change only
  // afterwards.
  value_ = TNumeric(decimal, round_rule_).ToDec(value_, decimal_);
  decimal_ = decimal;
}

void TNumeric::Let(const TNumeric& number) { value_ = ToDec(number.value_, number.decimal_); }

void TNumeric::AddNum(const TNumeric& number) {
  value_ = CheckedAdd(value_, ToDec(number.value_, number.decimal_));
}

void TNumeric::SubNum(const TNumeric& number) {
  value_ = CheckedSub(value_, ToDec(number.value_, number.decimal_));
}

void TNumeric::MulNum(const TNumeric& number) {
  const Scaled product = Product({value_, decimal_}, {number.value_, number.decimal_});
  value_ = ToDec(product.value, product.decimal);
}

void TNumeric::DivNum(const TNumeric& number) {
  const Scaled quotient = InternalDivNum(number, decimal_ + Max10Power);
  value_ = ToDec(quotient.value, quotient.decimal);
}

void TNumeric::DivNumMaxPrecision(const TNumeric& number) {
  const Scaled quotient = InternalDivNum(number, Max10Power);
  // A large dividend may leave the quotient with negative digits; the result then has 0 digits and
  // ToDec multiplies it up. Unlike DivNum, this replaces decimal_ too.
  TNumeric result(Narrow<uint8_t>(std::max(quotient.decimal, 0)), round_rule_);
  result.value_ = result.ToDec(quotient.value, quotient.decimal);
  *this = result;
}

Scaled TNumeric::InternalDivNum(const TNumeric& number, int32_t max_decimal) const {
  if (number.value_ == 0) throw eNumericException("Division by zero");
  if (value_ == 0) return {0, decimal_};

  // A shorter divisor leaves the quotient more digits. For 1.00 / 3.00 the divisor becomes 3 with
  // 0 digits, the dividend grows from 100 to 10^18 with 18 digits, and the quotient is
  // 0.333333333333333333.
  const Scaled divisor = WithoutTrailingZeros({number.value_, number.decimal_});
  int64_t dividend = value_;
  int32_t decimal = decimal_ - divisor.decimal;
  for (; decimal < max_decimal && !MayOverflow(dividend, 10); ++decimal) dividend *= 10;
  return {ARound(dividend, divisor.value, round_rule_), decimal};
}

int64_t TNumeric::ToDec(int64_t value, int32_t decimal) const {
  if (decimal == decimal_) return value;
  const int64_t step = DecPower(CheckedAbs(CheckedSub(decimal, decimal_)));
  // Going from 3 digits to 2, 125 becomes 13 under rrMath but 12 under rrBank. Gaining digits
  // needs no rounding, only room.
  if (decimal > decimal_) return ARound(value, step, round_rule_);
  CheckOverflow(value, step);
  return value * step;
}

std::string TNumeric::GetAsString() const {
  if (decimal_ == 0) return std::to_string(value_);
  // The sign is written separately because the whole part may be 0: -5 with 2 digits gives 0 and a
  // padded 05, hence -0.05.
  const int64_t magnitude = CheckedAbs(value_);
  const int64_t step = DecStep(decimal_);
  return (value_ < 0 ? "-" : "") + std::to_string(magnitude / step) + platform::DecimalSeparator() +
         StrAddLeft(std::to_string(magnitude % step), "0", decimal_);
}

}  // namespace quib
