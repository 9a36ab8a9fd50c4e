// Interfaces put together by hand. Slots, conventions and identities are spelled out here again,
// apart from the module's declarations, so that the two can disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/boundary.h"
#include "platform/unknown.h"
#include "runtime/exceptions.h"
#include "sim/host/meter.h"

namespace quib::sim {

// From "5933B90E-9456-4043-B2A9-AF8A99304CBA".
Guid ParseGuid(std::string_view text);

// A module must take any byte but 0 as true.
constexpr uint8_t Truth(bool value) { return value ? 0xFE : 0; }

// One kind of interface: its methods, and the identities it answers to.
struct InterfaceKind {
  using Methods = std::initializer_list<std::pair<size_t, void*>>;

  // With the three methods of every interface. A slot that is given no method raises.
  InterfaceKind();
  // The same kind with more methods, and one more identity unless that is empty.
  InterfaceKind Extended(std::string_view identity, Methods methods) const;

  std::array<void*, 25> vtable;
  std::vector<Guid> identities;
};

// What an interface pointer points to. References are counted, but free nothing.
struct Interface {
  Interface(const InterfaceKind& its_kind, Meter& its_meter)
      : vtable(its_kind.vtable.data()), kind(&its_kind), meter(&its_meter) {}

  // With a reference for the caller; null when there is none of that identity.
  Interface* Lend(const Guid& identity);

  void* const* vtable;
  const InterfaceKind* kind;
  Meter* meter;
  Interface* sibling = nullptr;  // Another interface of the same object.
};

// Makes a slot of a member function of a class derived from Interface.
template <auto kMethod>
struct Thunks;

template <class Result, class Class, class... Args, Result (Class::*kMethod)(Args...) const>
struct Thunks<kMethod> {
  static Result Serve(Interface* self, Args... args) {
    self->meter->CountCall();
    return (static_cast<Class*>(self)->*kMethod)(args...);
  }
  static Result QUIB_STDCALL Stdcall(Interface* self, Args... args) {
    return Guard([&] { return Serve(self, args...); });
  }
  static Result QUIB_REGISTER Register(Interface* self, Args... args) {
    return Guard([&] { return Serve(self, args...); });
  }
  static void QUIB_STDCALL ResultFirst(Interface** result, Interface* self, Args... args) {
    Guard([&] {
      Require(*result == nullptr, "An interface result starts as null");
      Interface* answer = Serve(self, args...);
      if (answer != nullptr) *result = answer->Lend(IUnknown::kIid);
    });
  }
};

template <auto kMethod>
void* Stdcall() {
  return reinterpret_cast<void*>(&Thunks<kMethod>::Stdcall);
}

// The method declares its arguments after the second in reverse.
template <auto kMethod>
void* Register() {
  return reinterpret_cast<void*>(&Thunks<kMethod>::Register);
}

// For a stdcall method that returns an interface.
template <auto kMethod>
void* ResultFirst() {
  return reinterpret_cast<void*>(&Thunks<kMethod>::ResultFirst);
}

// Calls a method of one of the module's interfaces.
template <class Result, class... Args>
Result CallSlot(void* object, size_t slot, Args... args) {
  using Method = Result(QUIB_STDCALL*)(void*, Args...);
  const auto method = reinterpret_cast<Method>((*static_cast<void***>(object))[slot]);
  return CallForeign([&] { return method(object, args...); });
}

}  // namespace quib::sim
