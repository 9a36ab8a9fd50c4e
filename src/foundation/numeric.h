// Exact decimal numbers, with a stated rule for every digit that is dropped.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/rounding.h"

namespace quib {

// The number Value / 10^Decimal. Every result is brought to this number's own digits by its own
// rule. An operation that raises leaves the number as it was.
//
// A product or a scaled value that does not fit raises eNumericException, a sum OverflowError.
class TNumeric {
 public:
  TNumeric(uint8_t decimal, TRoundRule round_rule) : decimal_(decimal), round_rule_(round_rule) {}

  int64_t Value() const { return value_; }
  void SetValue(int64_t mantissa) { value_ = mantissa; }
  uint8_t Decimal() const { return decimal_; }
  // The number stays the same, as far as the new digits can hold it.
  void SetDecimal(uint8_t decimal);
  TRoundRule RoundRule() const { return round_rule_; }
  void SetRoundRule(TRoundRule round_rule) { round_rule_ = round_rule; }

  // Takes the digits and the rule as well; Let takes only the value.
  void Assign(const TNumeric& source) { *this = source; }
  void Let(const TNumeric& number);

  void AddNum(const TNumeric& number);
  void SubNum(const TNumeric& number);
  // Not exact once the product needs more than 63 bits: `number` then loses its last digits until
  // it fits, rounded half away from zero. 1234567890.12 times 1.2345678901234 gives 1524157887.51,
  // since the factor becomes 1.2345679; the exact product is 1524157875.32.
  void MulNum(const TNumeric& number);
  // Both raise eNumericException for a divisor of 0. Not exact either: the quotient has only the
  // digits that the dividend can be scaled to within 63 bits, so a divisor with many leaves it
  // few. 1.00 divided by 3.000000000000000001 gives 0.00.
  void DivNum(const TNumeric& number);
  // Takes as many digits as the quotient has room for, aiming at Max10Power.
  void DivNumMaxPrecision(const TNumeric& number);

  // A mantissa and its digits, which may be fewer than none: 12 with -2 digits is 1200.
  struct Scaled {
    int64_t value;
    int32_t decimal;
  };
  // The quotient, with `max_decimal` digits if the dividend can be scaled that far.
  Scaled InternalDivNum(const TNumeric& number, int32_t max_decimal) const;

  // `value`, which has `decimal` digits, as a mantissa with this number's digits.
  int64_t ToDec(int64_t value, int32_t decimal) const;

  // With all its digits, and the user's decimal separator.
  std::string GetAsString() const;

 private:
  int64_t value_ = 0;
  uint8_t decimal_;
  TRoundRule round_rule_;
};

}  // namespace quib
