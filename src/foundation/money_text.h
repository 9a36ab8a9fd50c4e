// Sums and integers as users read them, with the separators of their regional settings.
#pragma once

#include <cstdint>
#include <string>

namespace quib {

// The smallest coin or note that the host rounds sums to.
enum TMoneyRoundRule : uint8_t {
  rr1Cent = 0,
  rr5Cents = 1,
  rr10Cents = 2,
  rr50Cents = 3,
  rr1Ruble = 4,
  rr5Rubles = 5,
  rr10Rubles = 6,
  rr50Rubles = 7,
  rr100Rubles = 8,
  rr500Rubles = 9,
  rr1000Rubles = 10,
};

// 10^power; 0 for a negative power. Raises OverflowError above 18.
int64_t DecPower(int32_t power);

std::string IntToString(int64_t value, bool use_thousand_separator);

// `value` / 10^precision, never rounded: the rule only decides which zeros at the end are shown.
// From rr1Ruble on a whole number has no decimals, and from rr10Cents on two decimals may be one.
std::string Int64ToString(int64_t value, int32_t precision, bool use_thousand_separator,
                          TMoneyRoundRule rule);

inline std::string MoneyToStr(int64_t hundredths, TMoneyRoundRule rule,
                              bool use_thousand_separator) {
  return Int64ToString(hundredths, 2, use_thousand_separator, rule);
}

}  // namespace quib
