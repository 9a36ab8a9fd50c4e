// What the streaming knows of the type of a published property.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/interfaced_exception.h"

namespace quib {

enum class TypeKind : uint8_t {
  kInteger,  // Up to 32 bits.
  kInt64,
  kChar,
  kWideChar,  // Copied and compared, but never streamed.
  kEnumeration,
  kSet,
  kFloat,
  kDateTime,
  kString,  // Short, long or wide.
  kClass,
  kMethod,
  kVariant,
};

struct TypeInfo {
  TypeKind kind;
  // Of an enumeration, or of the elements of a set: the type's name, and its values' by ordinal.
  std::string_view name{};
  std::span<const std::string_view> value_names{};

  bool HasValue(int32_t ordinal) const;
  // Compares without case.
  std::optional<int32_t> FindValue(std::string_view value_name) const;
};

// An enumeration, whose ordinals count from 0, becomes fit to publish by a function beside it:
//
//   enum class TSide : uint8_t { kLeft, kRight };
//   constexpr std::string_view kSideNames[] = {"sdLeft", "sdRight"};
//   constexpr TypeInfo DescribeEnum(TSide) { return Enumeration("TSide", kSideNames); }
constexpr TypeInfo Enumeration(std::string_view name, std::span<const std::string_view> values) {
  return {TypeKind::kEnumeration, name, values};
}

inline constexpr std::array<std::string_view, 2> kBooleanNames = {"False", "True"};
inline constexpr TypeInfo kBooleanType = Enumeration("Boolean", kBooleanNames);

inline constexpr int32_t kMaxSetElements = 32;

// A set of the first 32 values of an enumeration: bit n stands for ordinal n.
template <class Element>
struct SetOf {
  uint32_t bits = 0;

  friend bool operator==(SetOf, SetOf) = default;
};

QUIB_EXCEPTION(eEnumException, tInterfacedException);

// The name of an enumeration's value, or the digits of an integer. For a value outside the
// enumeration it raises eEnumException or, without `raise_error`, answers "* Bad value 9 *".
std::string ManagedGetEnumName(const TypeInfo& type, int32_t value, bool raise_error);

}  // namespace quib
