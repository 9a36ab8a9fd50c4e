#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/date_time.h"
#include "runtime/number_text.h"

namespace quib {

// The type codes, as files and peers know them.
enum class VarType : uint16_t {
  kEmpty = 0,
  kNull = 1,
  kInt16 = 2,
  kInt32 = 3,
  kSingle = 4,
  kDouble = 5,
  kCurrency = 6,
  kDate = 7,
  kWideString = 8,
  kBoolean = 11,
  kInt8 = 16,
  kUInt8 = 17,
  kUInt16 = 18,
  kUInt32 = 19,
  kInt64 = 20,
  kString = 256,
  kByteArray = 0x2011,
};

template <class T, class Storage>
inline constexpr bool kIsAlternativeOf = false;
template <class T, class... Types>
inline constexpr bool kIsAlternativeOf<T, std::variant<Types...>> = (std::same_as<T, Types> || ...);

template <class T, class Storage>
concept AlternativeOf = kIsAlternativeOf<T, Storage>;

// A value that carries its type. The C++ type it is made from decides the type code.
class Variant {
 public:
  using Empty = std::monostate;
  struct Null {
    friend bool operator==(Null, Null) = default;
  };
  using ByteArray = std::vector<uint8_t>;
  using Storage = std::variant<Empty, Null, int16_t, int32_t, float, double, Currency, TDateTime,
                               std::u16string, bool, int8_t, uint8_t, uint16_t, uint32_t, int64_t,
                               std::string, ByteArray>;

  Variant() = default;
  template <AlternativeOf<Storage> T>
  Variant(T value) : storage_(std::in_place_type<T>, std::move(value)) {}
  Variant(std::string_view text) : storage_(std::in_place_type<std::string>, text) {}
  Variant(const char* text) : Variant(std::string_view(text)) {}

  VarType Type() const;
  bool IsEmpty() const { return Get<Empty>() != nullptr; }
  bool IsNull() const { return Get<Null>() != nullptr; }
  // An integer of any width, a Boolean, a float or a currency value.
  bool IsNumeric() const;
  // An 8-bit or a wide string.
  bool IsText() const;

  // Null unless the value has exactly this type.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&storage_);
  }
  template <class Visitor>
  decltype(auto) Visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), storage_);
  }

  // The conversions follow the user's regional settings, and raise ConversionError.
  // Empty and null give an empty text, Booleans "True" and "False"; a byte array has no text.
  std::string ToText() const;
  // Empty is 0 and true is -1; a text must be a number.
  double ToDouble() const;
  // A number is true unless it is 0; a text must be a number, "true" or "false" in any case.
  bool ToBool() const;

  // The same type and the same value.
  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  Storage storage_;
};

// Compares across types: text with text exactly, anything else as numbers. Empty equals only empty
// and null only null. Raises ConversionError when a side is no number.
bool SameValue(const Variant& a, const Variant& b);

// Makes one visitor of several lambdas.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace quib
