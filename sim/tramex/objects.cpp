/*
 * Runs a module's registered writer or reader over memory streams made from a marshalled form.
 * Writing copies the streams back into the form afterwards; reading leaves the form as it was.
 */
#include "sim/tramex/objects.h"

#include "foundation/tool_memory_stream.h"
#include "sim/tramex/marshalling.h"

namespace quib::sim::tramex {
namespace {

// Members are initialised in the order of their declaration, so each stream must stand above the
// transport pointer taken from it. The pointer to the structure is null in the one-stream form.
struct Streams {
  explicit Streams(const MarshalledObject& form)
      : structure(form.structure),
        data(form.data),
        structure_transport(form.has_structure ? structure.AsTransportStream() : nullptr) {}

  TToolMemoryStream structure;
  TToolMemoryStream data;
  ITransportStream* structure_transport;
  ITransportStream* data_transport = data.AsTransportStream();
};

}  // namespace

void internal::WriteObject(InstanceHandle module, void* object, const char* mask,
                           MarshalledObject* form) {
  Guard([&] {
    const tWritePersistentProc write = CallbacksOf(module).write_object;
    Streams streams(*form);
    CallForeign([&] { write(object, streams.structure_transport, streams.data_transport, mask); });
    // Reached only when the writer has returned normally, so a writer that raises leaves the form
    // unchanged.
    form->structure = streams.structure.View();
    form->data = streams.data.View();
  });
}

void* internal::ReadObject(InstanceHandle module, void* object, const MarshalledObject* form) {
  return Guard([&] {
    const tReadPersistentProc read = CallbacksOf(module).read_object;
    Streams streams(*form);
    return CallForeign(
        [&] { return read(object, streams.structure_transport, streams.data_transport); });
  });
}

}  // namespace quib::sim::tramex
