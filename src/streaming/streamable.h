// Declaring a streamable class.
//
//   struct TGuest : TIntegerId {
//     std::string Name;
//     int32_t Visits = 0;
//     TStringList Notes;
//
//     QUIB_STREAMABLE(TGuest, TIntegerId, QUIB_FIELD(Name), QUIB_FIELD(Visits).Default(0),
//                     QUIB_FIELD(Notes))
//   };
//
// Writer, reader, comparison and assignment all work from that table, in its order.
// property_types.h has the types that a property may have.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "streaming/class_info.h"
#include "streaming/property_types.h"

namespace quib {
namespace internal {

template <class Class, class Member>
Class* ClassOfMember(Member Class::*);

}  // namespace internal

// A property that is a field, Property<&Self::width_>("Width"), or a getter and perhaps a setter,
// Property<&Self::Width, &Self::SetWidth>("Width").
template <auto Getter, auto Setter = nullptr>
constexpr PropInfo Property(std::string_view name) {
  using Class = std::remove_pointer_t<decltype(internal::ClassOfMember(Getter))>;
  using Type = PropertyType<std::decay_t<std::invoke_result_t<decltype(Getter), const Class&>>>;
  constexpr bool kIsField = std::is_member_object_pointer_v<decltype(Getter)>;

  PropInfo property{name, Type::kType};
  property.get = [](const TPersistent& self) {
    return Type::Load(std::invoke(Getter, static_cast<const Class&>(self)));
  };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
    property.set = [](TPersistent& self, PropValue value) {
      std::invoke(Setter, static_cast<Class&>(self), Type::Store(std::move(value)));
    };
  } else if constexpr (kIsField && requires { &Type::Store; }) {
    property.set = [](TPersistent& self, PropValue value) {
      static_cast<Class&>(self).*Getter = Type::Store(std::move(value));
    };
  } else if constexpr (kIsField && requires { &Type::Adopt; }) {
    property.adopt = [](TPersistent& self, std::unique_ptr<TPersistent> object) {
      static_cast<Class&>(self).*Getter = Type::Adopt(std::move(object));
    };
  }
  return property;
}

constexpr auto PropertyTable(const std::same_as<PropInfo> auto&... properties) {
  return std::array<PropInfo, sizeof...(properties)>{properties...};
}

}  // namespace quib

// NOLINTBEGIN(bugprone-macro-parentheses)

// A field that is published under its own name.
#define QUIB_FIELD(field) ::quib::Property<&Self::field>(#field)

// Goes in the public part of the class, followed by the properties that it adds to those of its
// base, if any. The class gets its base's constructors.
#define QUIB_STREAMABLE(Name, Base, ...)                                    \
  using Self = Name;                                                        \
  using Inherited = Base;                                                   \
  using Inherited::Inherited;                                               \
  static const ::quib::ClassInfo& Class() {                                 \
    static constexpr auto kProperties = ::quib::PropertyTable(__VA_ARGS__); \
    static constexpr ::quib::ClassInfo kClass =                             \
        ::quib::DescribeClass<Self>(#Name, &Inherited::Class, kProperties); \
    return kClass;                                                          \
  }                                                                         \
  const ::quib::ClassInfo& ClassType() const override { return Class(); }

// NOLINTEND(bugprone-macro-parentheses)
