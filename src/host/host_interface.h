// The base of the interfaces that the host implements.
//
// Their methods are plain C++ wrappers, each naming its vtable slot and calling convention: the
// host's way of returning an interface cannot be written as a virtual function. Any thread may call
// them, and what the host raises is thrown as a ForeignException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/boundary.h"
#include "platform/unknown.h"
#include "runtime/exceptions.h"
#include "runtime/ref.h"

namespace quib {

// Raises InvalidCastError when the host gave nothing.
template <class Interface>
Ref<Interface> Required(Ref<Interface> answer) {
  if (!answer) throw InvalidCastError(std::string("The host gave no ") + Interface::kName);
  return answer;
}

class HostInterface : public IUnknown {
 protected:
  ~HostInterface() = default;

  template <size_t kSlot, class Result, class... Args>
  Result Stdcall(Args... args) {
    using Method = Raw<Result>(QUIB_STDCALL*)(void*, Args...);
    return static_cast<Result>(
        CallForeign([&] { return reinterpret_cast<Method>(Slot(kSlot))(this, args...); }));
  }

  // The first two arguments travel in registers; give the rest in reverse.
  template <size_t kSlot, class Result, class... Args>
  Result Register(Args... args) {
    using Method = Raw<Result>(QUIB_REGISTER*)(void*, Args...);
    return static_cast<Result>(
        CallForeign([&] { return reinterpret_cast<Method>(Slot(kSlot))(this, args...); }));
  }

  // A stdcall method that returns an interface takes the result's address before its own object.
  // The host releases what it finds there, so the result starts as null.
  template <size_t kSlot, class Interface, class... Args>
  Ref<Interface> StdcallForInterface(Args... args) {
    using Method = void(QUIB_STDCALL*)(void**, void*, Args...);
    void* result = nullptr;
    CallForeign([&] { reinterpret_cast<Method>(Slot(kSlot))(&result, this, args...); });
    return Ref<Interface>::Adopt(static_cast<Interface*>(result));
  }

 private:
  // The host's true is any byte but 0.
  template <class Result>
  using Raw = std::conditional_t<std::is_same_v<Result, bool>, uint8_t, Result>;

  void* Slot(size_t index) const {
    void* const* vtable = nullptr;
    std::memcpy(&vtable, static_cast<const void*>(this), sizeof vtable);
    return vtable[index];
  }
};

}  // namespace quib
