// The C++ types that a published property may have, and how each turns into a PropValue and back.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/checked.h"
#include "runtime/short_string.h"
#include "streaming/class_info.h"

namespace quib {

// The text of a string property, converted through the system's code page where it has to be.
std::string ToNarrowText(PropValue text);
std::u16string ToWideText(PropValue text);

// Halves go to the even neighbour. Raises RangeError when the result does not fit.
int64_t RoundToInt64(long double value);

// Raises RangeError for a finite value that is too large.
template <std::floating_point T>
T NarrowFloat(long double value) {
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max()) ThrowRangeError();
  return static_cast<T>(value);
}

// Each has kType and Load, and Store if a value can be put in.
template <class T>
struct PropertyType;

// `Range` is the integer type that bounds the ordinals of T.
template <class T, class Range, TypeKind Kind>
struct OrdinalType {
  static constexpr TypeInfo kType{Kind};
  static PropValue Load(T value) { return int64_t{static_cast<Range>(value)}; }
  static T Store(const PropValue& value) {
    return static_cast<T>(Narrow<Range>(std::get<int64_t>(value)));
  }
};

template <std::integral T>
requires(sizeof(T) < sizeof(int32_t)) struct PropertyType<T>
    : OrdinalType<T, T, TypeKind::kInteger> {
};
template <>
struct PropertyType<int32_t> : OrdinalType<int32_t, int32_t, TypeKind::kInteger> {};
// Travels as the signed number with the same bits.
template <>
struct PropertyType<uint32_t> : OrdinalType<uint32_t, int32_t, TypeKind::kInteger> {};
template <>
struct PropertyType<int64_t> : OrdinalType<int64_t, int64_t, TypeKind::kInt64> {};
template <>
struct PropertyType<char> : OrdinalType<char, uint8_t, TypeKind::kChar> {};
template <>
struct PropertyType<char16_t> : OrdinalType<char16_t, uint16_t, TypeKind::kWideChar> {};

template <>
struct PropertyType<bool> : OrdinalType<bool, int32_t, TypeKind::kEnumeration> {
  static constexpr TypeInfo kType = kBooleanType;
};

template <class T>
requires std::is_enum_v<T>
struct PropertyType<T> : OrdinalType<T, std::underlying_type_t<T>, TypeKind::kEnumeration> {
  static constexpr TypeInfo kType = DescribeEnum(T{});
};

template <class Element>
struct PropertyType<SetOf<Element>> {
  static constexpr TypeInfo kElement = PropertyType<Element>::kType;
  static constexpr TypeInfo kType{TypeKind::kSet, kElement.name, kElement.value_names};
  static PropValue Load(SetOf<Element> set) { return PropertyType<uint32_t>::Load(set.bits); }
  static SetOf<Element> Store(const PropValue& bits) {
    return {PropertyType<uint32_t>::Store(bits)};
  }
};

template <std::floating_point T>
struct PropertyType<T> {
  static constexpr TypeInfo kType{TypeKind::kFloat};
  static PropValue Load(long double value) { return value; }
  static T Store(const PropValue& value) { return NarrowFloat<T>(std::get<long double>(value)); }
};

template <>
struct PropertyType<Currency> {
  static constexpr TypeInfo kType{TypeKind::kFloat};
  static PropValue Load(Currency sum) {
    return static_cast<long double>(sum.ten_thousandths) / Currency::kScale;
  }
  static Currency Store(const PropValue& sum) {
    return {RoundToInt64(std::get<long double>(sum) * Currency::kScale)};
  }
};

template <>
struct PropertyType<TDateTime> {
  static constexpr TypeInfo kType{TypeKind::kDateTime};
  static PropValue Load(TDateTime date) { return PropertyType<double>::Load(date.days); }
  static TDateTime Store(const PropValue& days) { return {PropertyType<double>::Store(days)}; }
};

// A type that PropValue holds as it is.
template <class T, TypeKind Kind>
struct HeldType {
  static constexpr TypeInfo kType{Kind};
  static PropValue Load(const T& value) { return PropValue(std::in_place_type<T>, value); }
  static T Store(PropValue value) { return std::get<T>(std::move(value)); }
};

template <>
struct PropertyType<TMethod> : HeldType<TMethod, TypeKind::kMethod> {};
template <>
struct PropertyType<Variant> : HeldType<Variant, TypeKind::kVariant> {};

template <>
struct PropertyType<std::string> : HeldType<std::string, TypeKind::kString> {
  static std::string Store(PropValue text) { return ToNarrowText(std::move(text)); }
};

template <>
struct PropertyType<std::u16string> : HeldType<std::u16string, TypeKind::kString> {
  static std::u16string Store(PropValue text) { return ToWideText(std::move(text)); }
};

template <size_t N>
struct PropertyType<ShortString<N>> {
  static constexpr TypeInfo kType{TypeKind::kString};
  static PropValue Load(const ShortString<N>& text) { return std::string(text.view()); }
  static ShortString<N> Store(PropValue text) {
    return ShortString<N>(ToNarrowText(std::move(text)));
  }
};

// A sub-object that is always there: it is filled in place, and never replaced.
template <std::derived_from<TPersistent> T>
struct PropertyType<T> {
  static constexpr TypeInfo kType{TypeKind::kClass};
  // As with the two pointers below, the owner's constness does not reach the sub-object.
  static PropValue Load(const TPersistent& object) { return const_cast<TPersistent*>(&object); }
};

// A sub-object that may be missing.
template <class T>
struct PropertyType<std::unique_ptr<T>> {
  static constexpr TypeInfo kType{TypeKind::kClass};
  static PropValue Load(const std::unique_ptr<T>& object) {
    return static_cast<TPersistent*>(object.get());
  }
  static std::unique_ptr<T> Adopt(std::unique_ptr<TPersistent> object) {
    return CheckedCast<T>(std::move(object));
  }
};

// A reference to an object, as a rule a component, that something else owns.
template <class T>
struct PropertyType<Link<T>> {
  static constexpr TypeInfo kType{TypeKind::kClass};
  static PropValue Load(const Link<T>& link) { return static_cast<TPersistent*>(link.get()); }
  static Link<T> Store(const PropValue& object) {
    return CheckedCast<T>(std::get<TPersistent*>(object));
  }
};

}  // namespace quib
