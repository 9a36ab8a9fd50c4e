// Numbers to and from text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// A fixed-point number with four decimals.
struct Currency {
  static constexpr int64_t kScale = 10000;

  int64_t ten_thousandths;

  friend bool operator==(Currency, Currency) = default;
};

// Decimal digits, after optional leading spaces and a sign. The Try forms answer nothing, and the
// others raise ConversionError, for any other text and for a number that does not fit.
std::optional<int64_t> TryStrToInt64(std::string_view text);
std::optional<int32_t> TryStrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);
int32_t StrToInt(std::string_view text);

// Hexadecimal digits without a prefix, as the bits of a 32-bit value. Raises ConversionError.
int32_t HexToInt(std::string_view text);
// Upper-case digits, padded with zeros to at least `digits`.
std::string IntToHex(uint64_t value, int digits);

// The shortest form with up to 15 significant digits: 1.5, 0.00001, 1E15, 1.25E-7.
std::string FloatToStr(double value, char decimal_separator);
// Blanks around the number are allowed; infinities are not.
std::optional<double> TryStrToFloat(std::string_view text, char decimal_separator);
double StrToFloat(std::string_view text, char decimal_separator);

// Exact, without trailing zeros: 12, 12.5, -0.0001.
std::string CurrencyToStr(Currency value, char decimal_separator);

}  // namespace quib
