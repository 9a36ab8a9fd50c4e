/*
 * Gives the network kernel plain functions through which it can resize the module's texts,
 * argument arrays and memory blocks, along with the streaming reader and writer. Registration also
 * stores the module's handle, which remote calls later pass to the kernel. At the end, waiting for
 * handlers comes before the subscriptions are forgotten.
 */
#include "wbx/kernel_binding.h"

#include "foundation/errors.h"
#include "platform/boundary.h"
#include "runtime/checked.h"
#include "runtime/managed.h"
#include "streaming/class_registry.h"
#include "streaming/streaming.h"
#include "wbx/kernel_objects.h"
#include "wbx/tramex.h"

namespace quib {
namespace {

constinit InstanceHandle module_handle = InstanceHandle::kNone;

// Narrow runs before the resize, so a negative length is refused while the text is still
// untouched. The two callbacks below keep the same order.
void QUIB_REGISTER SetLengthProc(char** text, int32_t length) {
  Guard([&] { SetManagedLength(*text, Narrow<size_t>(length)); });
}

void QUIB_REGISTER SetArLengthProc(TVarRec** records, int32_t length) {
  Guard([&] { SetManagedLength(*records, Narrow<size_t>(length)); });
}

void QUIB_REGISTER ReallocMemProc(void** block, int32_t size) {
  Guard([&] { ReallocMem(*block, Narrow<size_t>(size)); });
}

}  // namespace

void StartTramex() {
  SetTypeInfoProcs(transport::ReadPersistent, transport::WritePersistent);
  // The errors of argument arrays and of object streams; 334 is the kernel's own.
  ExceptError({330, 331, 334, 335, 336, 339});
  RegisterClass<tProtocols>();
  RegisterClass<tFileIdentItem>();
}

void StopTramex() noexcept {
  tramex::WaitForHandlers();
  tramex::ForgetSubscriptions();
}

void SetTypeInfoProcs(tReadPersistentProc reader, tWritePersistentProc writer) {
  const InstanceHandle module = platform::OwnModule();
  // Checked before anything is stored, so a failure leaves the earlier handle in place and the
  // kernel without callbacks from this call.
  if (module == InstanceHandle::kNone) {
    throw tInterfacedException("Can not register type information functions");
  }
  module_handle = module;
  CallForeign([&] {
    tramex::entry::SetReadWritePersistentProcs(module, reader, writer, ReallocMemProc,
                                               SetArLengthProc, SetLengthProc);
  });
}

InstanceHandle ModuleHandle() { return module_handle; }

}  // namespace quib
