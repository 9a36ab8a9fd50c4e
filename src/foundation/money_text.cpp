#include "foundation/money_text.h"

#include "foundation/rounding.h"
#include "foundation/text_routines.h"
#include "platform/locale.h"
#include "runtime/checked.h"

namespace quib {
namespace {

constexpr size_t kGroupSize = 3;

std::string Sign(int64_t value) { return value < 0 ? "-" : ""; }

std::string Digits(int64_t value, bool grouped) {
  std::string digits = std::to_string(Magnitude(value));
  for (size_t end = digits.size(); grouped && end > kGroupSize;) {
    end -= kGroupSize;
    digits.insert(end, 1, platform::ThousandSeparator());
  }
  return digits;
}

std::string FractionDigits(int64_t fraction, int32_t precision, TMoneyRoundRule rule) {
  std::string digits = StrAddLeft(Digits(fraction, false), "0", precision);
  while (digits.ends_with('0')) digits.pop_back();
  return StrAddRight(digits, "0", precision == 2 && rule >= rr10Cents ? 1 : precision);
}

}  // namespace

int64_t DecPower(int32_t power) {
  if (power > Max10Power) ThrowOverflowError();
  return power < 0 ? 0 : DecStep(Narrow<uint8_t>(power));
}

std::string IntToString(int64_t value, bool use_thousand_separator) {
  return Sign(value) + Digits(value, use_thousand_separator);
}

std::string Int64ToString(int64_t value, int32_t precision, bool use_thousand_separator,
                          TMoneyRoundRule rule) {
  const int64_t unit = DecPower(precision);
  std::string text = Sign(value) + Digits(CheckedDiv(value, unit), use_thousand_separator);
  const int64_t fraction = value % unit;
  if (fraction != 0 || rule < rr1Ruble) {
    text += platform::DecimalSeparator() + FractionDigits(fraction, precision, rule);
  }
  return text;
}

}  // namespace quib
