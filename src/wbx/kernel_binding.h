// Introduces the module to the network kernel, which marshals objects and sizes the module's
// memory only through callbacks.
#pragma once

#include "wbx/tramex_contract.h"

namespace quib {

// Registers the callbacks, marks the codes that marshalling reports as codes that raise, and
// registers the kernel's streamable classes. After errors, streaming and tasks have started, and
// before any remote call.
void StartTramex();

// For unloading, once every subscription to the kernel's events has ended: the kernel need not wait
// for a handler that is running, so this does, before the module's code goes.
void StopTramex() noexcept;

// Hands the kernel this reader and writer and the module's memory callbacks. Raises when the module
// cannot find its own instance handle.
void SetTypeInfoProcs(tReadPersistentProc reader, tWritePersistentProc writer);

// The handle under which the kernel knows the module's callbacks.
InstanceHandle ModuleHandle();

}  // namespace quib
