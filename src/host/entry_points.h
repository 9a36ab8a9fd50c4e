// The five functions that the library exports. The host calls them from one thread at a time.
#pragma once

#include <cstdint>

#include "host/callback.h"
#include "host/module_interfaces.h"
#include "platform/abi.h"

namespace quib {

// At any time. Describes the library, or answers 0 with `error` set when the host wants another
// type of library.
uint8_t QUIB_REGISTER INITDLL(uint32_t handle, void* memory_manager, int32_t type_needed,
                              /* reversed: */ DLLError& error, tDLLInfo& info,
                              uint16_t version_needed) QUIB_SYMBOL(INITDLL);

// At any time. The events that the module wants, whatever the instance.
void QUIB_STDCALL HX9InterfaceClientEvents(int32_t number, tInterfaceEvents& events)
    QUIB_SYMBOL(HX9InterfaceClientEvents);
void QUIB_STDCALL HX9InterfaceServerEvents(int32_t number, tInterfaceEvents& events)
    QUIB_SYMBOL(HX9InterfaceServerEvents);

// Before any call on an instance. Agrees on the protocol, lowering `version` when it refuses it,
// and hands out the instance `number`, creating it if need be. `callback` serves every instance
// from now on. A reference that `intf` held is released when it is overwritten.
tInterfaceError QUIB_STDCALL GetHX9ServerInterface(int32_t& version,
                                                   iHX9InterfaceCallBack* callback, int32_t number,
                                                   iHX9ServerInterface*& intf)
    QUIB_SYMBOL(GetHX9ServerInterface);

// Last. Forgets the instances; if the host still holds any, the library stays loaded for good.
void DONEDLL() QUIB_SYMBOL(DONEDLL);

// The protocol version last agreed with the host.
int32_t VersionRequested();

// For unloading: forgets the instances and releases the host's callback.
void StopHostFrame() noexcept;

}  // namespace quib
