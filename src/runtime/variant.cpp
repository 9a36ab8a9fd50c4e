#include "runtime/variant.h"

#include <array>
#include <type_traits>

#include "platform/code_page.h"
#include "platform/locale.h"
#include "runtime/exceptions.h"
#include "runtime/text.h"

namespace quib {
namespace {

// In the order of Variant::Storage.
constexpr std::array kTypeCodes = {
    VarType::kEmpty,  VarType::kNull,     VarType::kInt16,  VarType::kInt32,      VarType::kSingle,
    VarType::kDouble, VarType::kCurrency, VarType::kDate,   VarType::kWideString, VarType::kBoolean,
    VarType::kInt8,   VarType::kUInt8,    VarType::kUInt16, VarType::kUInt32,     VarType::kInt64,
    VarType::kString, VarType::kByteArray};
static_assert(kTypeCodes.size() == std::variant_size_v<Variant::Storage>);

[[noreturn]] void ThrowNotConvertible(VarType from, std::string_view to) {
  throw ConversionError("A value of type " + std::to_string(static_cast<int>(from)) +
                        " cannot be read as " + std::string(to));
}

// The extended float holds every 64-bit integer exactly.
long double ToNumber(const Variant& value) {
  if (value.IsText()) {
    const std::string text = value.ToText();
    if (const auto integer = TryStrToInt64(text)) return static_cast<long double>(*integer);
    return StrToFloat(text, platform::DecimalSeparator());
  }
  return value.Visit(Overloaded{
      [](Variant::Empty) -> long double { return 0; },
      [](bool flag) -> long double { return flag ? -1 : 0; },
      [](Currency sum) { return static_cast<long double>(sum.ten_thousandths) / Currency::kScale; },
      [](TDateTime date) -> long double { return date.days; },
      [&]<class T>(const T& other) -> long double {
        if constexpr (std::is_arithmetic_v<T>) {
          return static_cast<long double>(other);
        } else {
          ThrowNotConvertible(value.Type(), "a number");
        }
      }});
}

}  // namespace

VarType Variant::Type() const { return kTypeCodes.at(storage_.index()); }

bool Variant::IsNumeric() const {
  return Visit(
      []<class T>(const T&) { return std::is_arithmetic_v<T> || std::is_same_v<T, Currency>; });
}

bool Variant::IsText() const {
  return Get<std::string>() != nullptr || Get<std::u16string>() != nullptr;
}

std::string Variant::ToText() const {
  return Visit(Overloaded{
      [](Empty) { return std::string(); },
      [](Null) { return std::string(); },
      [](bool flag) { return std::string(flag ? "True" : "False"); },
      [](std::integral auto number) { return std::to_string(number); },
      [](std::floating_point auto real) { return FloatToStr(real, platform::DecimalSeparator()); },
      [](Currency sum) { return CurrencyToStr(sum, platform::DecimalSeparator()); },
      [](TDateTime date) { return DateTimeToStr(date); },
      [](const std::u16string& text) { return platform::FromUtf16(text); },
      [](const std::string& text) { return text; },
      [](const ByteArray&) -> std::string { ThrowNotConvertible(VarType::kByteArray, "text"); },
  });
}

double Variant::ToDouble() const { return static_cast<double>(ToNumber(*this)); }

bool Variant::ToBool() const {
  if (IsText()) {
    const std::string text = ToText();
    if (SameText(text, "true")) return true;
    if (SameText(text, "false")) return false;
  }
  return ToNumber(*this) != 0;
}

bool SameValue(const Variant& a, const Variant& b) {
  if (a.IsEmpty() || a.IsNull() || b.IsEmpty() || b.IsNull() || a.Type() == b.Type()) return a == b;
  if (a.IsText() && b.IsText()) return a.ToText() == b.ToText();
  if (a.Get<bool>() != nullptr || b.Get<bool>() != nullptr) return a.ToBool() == b.ToBool();
  return ToNumber(a) == ToNumber(b);
}

}  // namespace quib
