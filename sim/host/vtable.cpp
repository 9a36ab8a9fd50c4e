/*
 * Fills the slot tables through which the host's objects are called, starting with the three
 * methods of every interface and a filler that raises. Extended copies a kind and overlays further
 * slots; Lend walks from one interface to its siblings until an identity matches. Each entry point
 * works inside Guard, and the three real ones count on the object's meter.
 */
#include "sim/host/vtable.h"

#include <algorithm>

#include "runtime/checked.h"
#include "runtime/number_text.h"

namespace quib::sim {
namespace {

int32_t QUIB_STDCALL QueryInterface(Interface* self, const Guid* identity, Interface** result) {
  return Guard([&] {
    *result = nullptr;
    self->meter->CountCall();
    *result = self->Lend(*identity);
    return *result != nullptr ? kInterfaceFound : kNoInterface;
  });
}

int32_t QUIB_STDCALL AddRef(Interface* self) {
  return Guard([&] {
    self->meter->CountCall();
    self->meter->CountReferences(1);
    return 1;
  });
}

int32_t QUIB_STDCALL Release(Interface* self) {
  return Guard([&] {
    self->meter->CountRelease();
    return 1;
  });
}

// Never returns, so it suits any convention.
void Unexpected() {
  Guard([] { throw Exception("The module called a method that the simulated host lacks"); });
}

}  // namespace

Guid ParseGuid(std::string_view text) {
  Guid guid{LowBits<uint32_t>(HexToInt(text.substr(0, 8))),
            Narrow<uint16_t>(HexToInt(text.substr(9, 4))),
            Narrow<uint16_t>(HexToInt(text.substr(14, 4)))};
  for (size_t i = 0; i < guid.d4.size(); ++i) {
    // The first two bytes sit at 19 and 21; from i = 2 the base is 20, which skips the dash at 23,
    // so that byte is read at 24.
    guid.d4[i] = Narrow<uint8_t>(HexToInt(text.substr((i < 2 ? 19 : 20) + 2 * i, 2)));
  }
  return guid;
}

InterfaceKind::InterfaceKind() : identities{ParseGuid("00000000-0000-0000-C000-000000000046")} {
  vtable.fill(reinterpret_cast<void*>(&Unexpected));
  vtable[0] = reinterpret_cast<void*>(&QueryInterface);
  vtable[1] = reinterpret_cast<void*>(&AddRef);
  vtable[2] = reinterpret_cast<void*>(&Release);
}

InterfaceKind InterfaceKind::Extended(std::string_view identity, Methods methods) const {
  InterfaceKind extended = *this;
  if (!identity.empty()) extended.identities.push_back(ParseGuid(identity));
  for (const auto& [slot, method] : methods) extended.vtable.at(slot) = method;
  return extended;
}

Interface* Interface::Lend(const Guid& identity) {
  if (std::count(kind->identities.begin(), kind->identities.end(), identity) == 0) {
    // An identity that nobody answers to follows the siblings to the end, so their chain must end
    // in null.
    return sibling != nullptr ? sibling->Lend(identity) : nullptr;
  }
  meter->CountReferences(1);
  return this;
}

}  // namespace quib::sim
