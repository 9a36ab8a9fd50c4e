// What is known of a streamable class at run time. All of it is constant data.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/variant.h"
#include "streaming/method.h"
#include "streaming/persistent.h"
#include "streaming/type_info.h"

namespace quib {

// The value of a property: an ordinal of any kind, a float or a date, a text, and so on.
using PropValue =
    std::variant<int64_t, long double, std::string, std::u16string, TPersistent*, TMethod, Variant>;

// A name that a stream may give in place of an integer.
struct IntegerIdent {
  std::string_view name;
  int32_t value;
};

// One published property. Its functions must be given an object of the class that publishes it.
struct PropInfo {
  std::string_view name;
  TypeInfo type;

  // Each is null when the property cannot be used that way.
  PropValue (*get)(const TPersistent& instance) = nullptr;
  // Raises RangeError or InvalidCastError for a value that the property cannot hold.
  void (*set)(TPersistent& instance, PropValue value) = nullptr;
  // Takes the place of `set` in a property that owns its object.
  void (*adopt)(TPersistent& instance, std::unique_ptr<TPersistent> object) = nullptr;

  std::optional<int32_t> default_ordinal{};
  bool stored = true;
  // Asked by assignment only: the writer heeds just `stored`.
  bool (*stored_if)(const TPersistent& instance) = nullptr;
  std::span<const IntegerIdent> idents{};

  template <class T>
  T Get(const TPersistent& instance) const {
    return std::get<T>(get(instance));
  }
  // Null unless this is a readable property of class type that holds an object.
  TPersistent* ObjectOf(const TPersistent& instance) const;
  bool IsStoredIn(const TPersistent& instance) const;

  // For the declaration: QUIB_FIELD(Width).Default(80). Each answers a changed copy.
  constexpr PropInfo With(auto PropInfo::*member, auto value) const {
    PropInfo changed = *this;
    changed.*member = value;
    return changed;
  }
  template <class Ordinal>
  constexpr PropInfo Default(Ordinal value) const {
    return With(&PropInfo::default_ordinal, std::optional(static_cast<int32_t>(value)));
  }
  constexpr PropInfo ReadOnly() const {
    return With(&PropInfo::set, nullptr).With(&PropInfo::adopt, nullptr);
  }
  constexpr PropInfo WriteOnly() const { return With(&PropInfo::get, nullptr); }
  constexpr PropInfo NotStored() const { return With(&PropInfo::stored, false); }
  constexpr PropInfo StoredIf(bool (*condition)(const TPersistent&)) const {
    return With(&PropInfo::stored_if, condition);
  }
  constexpr PropInfo Idents(std::span<const IntegerIdent> names) const {
    return With(&PropInfo::idents, names);
  }
};

using PropList = std::vector<const PropInfo*>;

// There is one for each class, so classes are compared by address.
struct ClassInfo {
  std::string_view name;
  const ClassInfo& (*parent)() = nullptr;
  std::span<const PropInfo> own_properties{};
  // The default constructor, and an identified item's CreateWithID; null where the class lacks it.
  std::unique_ptr<TPersistent> (*create)() = nullptr;
  std::unique_ptr<TPersistent> (*create_with_id)(int32_t ident, TPersistent* parent_info) = nullptr;

  // A class inherits from itself too.
  bool InheritsFrom(const ClassInfo& ancestor) const;
  // All that the class publishes, in the order of declaration, its ancestors' first.
  PropList Properties() const;
  // Compares without case.
  const PropInfo* FindProperty(std::string_view property_name) const;
};

template <class T>
constexpr ClassInfo DescribeClass(std::string_view name, const ClassInfo& (*parent)(),
                                  std::span<const PropInfo> properties) {
  ClassInfo info{name, parent, properties};
  if constexpr (std::constructible_from<T>) {
    info.create = []() -> std::unique_ptr<TPersistent> { return std::make_unique<T>(); };
  }
  if constexpr (std::constructible_from<T, int32_t, TPersistent*>) {
    info.create_with_id = [](int32_t ident, TPersistent* parent_info) {
      return std::unique_ptr<TPersistent>(std::make_unique<T>(ident, parent_info));
    };
  }
  return info;
}

// Both pass null on, and raise InvalidCastError for an object of another class.
template <class T>
T* CheckedCast(TPersistent* object) {
  T* cast = dynamic_cast<T*>(object);
  if (cast == nullptr && object != nullptr) throw InvalidCastError("Invalid class typecast");
  return cast;
}

template <class T>
std::unique_ptr<T> CheckedCast(std::unique_ptr<TPersistent> object) {
  CheckedCast<T>(object.get());
  return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

// Makes an object of `type`, which must be a T with a default constructor.
template <class T>
std::unique_ptr<T> CreateInstance(const ClassInfo& type) {
  Require(type.create != nullptr, "the class has a default constructor");
  return CheckedCast<T>(type.create());
}

}  // namespace quib
