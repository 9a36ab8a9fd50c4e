// The live instances, of which it owns none. Any thread may call any of these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host_face.h"
#include "runtime/ref.h"

namespace quib {

// An instance enters as it is constructed and leaves as it is destroyed.
void EnterRegistry(HostFace& face, int32_t number);
void LeaveRegistry(HostFace& face) noexcept;

// Until this is called the instance counts as alive but is not found, so one whose Initialize
// failed is never handed out, even if the host kept a reference to it.
void MarkInitialized(HostFace& face);

// The initialised instance of that number, or null.
Ref<iHX9ServerInterface> FindInstance(int32_t number);

// Empties the registry, and answers how many instances live on.
size_t ForgetInstances() noexcept;

// `procedure` is called whenever destroying an instance leaves the registry empty. Null for none.
void SetAllInterfacesDestroied(void (*procedure)() noexcept);

}  // namespace quib
