// The root of every interface that crosses a library boundary.
#pragma once

#include <array>
#include <cstdint>

#include "platform/abi.h"

namespace quib {

#pragma pack(push, 1)
struct Guid {
  uint32_t d1;
  uint16_t d2;
  uint16_t d3;
  std::array<uint8_t, 8> d4;

  friend bool operator==(const Guid&, const Guid&) = default;
};

// Stands where the host's records put a one-byte Boolean: any value but 0 is true, which a C++
// `bool` cannot be trusted with.
struct Boolean {
  uint8_t byte;

  Boolean() = default;
  constexpr Boolean(bool value) : byte(value ? 1 : 0) {}
  constexpr operator bool() const { return byte != 0; }
};
#pragma pack(pop)
static_assert(sizeof(Guid) == 16 && sizeof(Boolean) == 1);

// The answers of QueryInterface.
inline constexpr int32_t kInterfaceFound = 0;
inline constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002);

// The order of the virtual functions is the slot order, so no interface derived from this one may
// have a virtual destructor or overloads.
struct IUnknown {
  static constexpr Guid kIid{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // On success `*result` holds a reference that the caller releases; on failure it is null.
  virtual int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) = 0;
  virtual int32_t QUIB_STDCALL _AddRef() = 0;
  virtual int32_t QUIB_STDCALL _Release() = 0;

 protected:
  ~IUnknown() = default;
};

}  // namespace quib
