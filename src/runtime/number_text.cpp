#include "runtime/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "runtime/checked.h"
#include "runtime/text.h"

namespace quib {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kSmallestFixedExponent = -5;

// Succeeds only when the number takes up the whole text.
template <class T, class... Options>
std::optional<T> ParseWhole(std::string_view text, Options... options) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, options...);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// from_chars takes a minus sign but no plus sign.
std::string_view WithoutPlus(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  return text;
}

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  return ParseWhole<T>(WithoutPlus(text));
}

template <class T>
T ValueOrThrow(const std::optional<T>& value, std::string_view text, std::string_view kind) {
  if (!value) throw ConversionError('"' + std::string(text) + "\" is not " + std::string(kind));
  return *value;
}

// Joins the two parts, leaving out the fraction's trailing zeros.
std::string JoinFraction(std::string whole, std::string_view fraction, char separator) {
  while (fraction.ends_with('0')) fraction.remove_suffix(1);
  if (!fraction.empty()) whole.append(1, separator).append(fraction);
  return whole;
}

std::string PositiveFloatToStr(double value, char separator) {
  std::array<char, 32> buffer{};
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                            std::chars_format::scientific, kSignificantDigits - 1)
                  .ptr;
  const std::string_view scientific(buffer.data(), end);  // d.dddddddddddddde+XX
  const size_t e = scientific.find('e');
  const std::string digits = scientific[0] + std::string(scientific.substr(2, e - 2));
  const int exponent = StrToInt(scientific.substr(e + 1));

  if (exponent < kSmallestFixedExponent || exponent >= kSignificantDigits) {
    return JoinFraction(digits.substr(0, 1), digits.substr(1), separator) + 'E' +
           std::to_string(exponent);
  }
  if (exponent < 0) {
    return JoinFraction("0", std::string(Magnitude(exponent) - 1, '0') + digits, separator);
  }
  const size_t whole = Magnitude(exponent) + 1;
  return JoinFraction(digits.substr(0, whole), digits.substr(whole), separator);
}

}  // namespace

std::optional<int64_t> TryStrToInt64(std::string_view text) { return ParseDecimal<int64_t>(text); }
std::optional<int32_t> TryStrToInt(std::string_view text) { return ParseDecimal<int32_t>(text); }

int64_t StrToInt64(std::string_view text) {
  return ValueOrThrow(TryStrToInt64(text), text, "an integer");
}

int32_t StrToInt(std::string_view text) {
  return ValueOrThrow(TryStrToInt(text), text, "a 32-bit integer");
}

int32_t HexToInt(std::string_view text) {
  return LowBits<int32_t>(
      ValueOrThrow(ParseWhole<uint32_t>(text, 16), text, "a 32-bit hexadecimal number"));
}

std::string IntToHex(uint64_t value, int digits) {
  std::array<char, 16> buffer{};
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
  const auto padding = std::max<ptrdiff_t>(std::max(digits, 0) - (end - buffer.data()), 0);
  return std::string(Magnitude(padding), '0') + UpperCase(std::string_view(buffer.data(), end));
}

std::string FloatToStr(double value, char decimal_separator) {
  if (std::isnan(value)) return "NAN";
  const std::string sign = value < 0 ? "-" : "";
  return sign +
         (std::isinf(value) ? "INF" : PositiveFloatToStr(std::abs(value), decimal_separator));
}

std::optional<double> TryStrToFloat(std::string_view text, char decimal_separator) {
  std::string number(WithoutPlus(Trim(text)));
  if (decimal_separator != '.' && number.find('.') != std::string::npos) return std::nullopt;
  std::replace(number.begin(), number.end(), decimal_separator, '.');
  const std::optional<double> value = ParseWhole<double>(number);
  return value && std::isfinite(*value) ? value : std::nullopt;
}

double StrToFloat(std::string_view text, char decimal_separator) {
  return ValueOrThrow(TryStrToFloat(text, decimal_separator), text, "a number");
}

std::string CurrencyToStr(Currency value, char decimal_separator) {
  constexpr uint64_t kScale = Currency::kScale;
  const uint64_t size = Magnitude(value.ten_thousandths);
  const std::string sign = value.ten_thousandths < 0 ? "-" : "";
  return JoinFraction(sign + std::to_string(size / kScale),
                      std::to_string(kScale + size % kScale).substr(1), decimal_separator);
}

}  // namespace quib
