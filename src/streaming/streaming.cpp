#include "streaming/streaming.h"

#include <optional>
#include <utility>

#include "foundation/faults32.h"
#include "foundation/transport_stream.h"
#include "platform/boundary.h"
#include "runtime/memory_stream.h"
#include "streaming/class_registry.h"
#include "streaming/component.h"
#include "streaming/nesting.h"
#include "streaming/reports.h"
#include "streaming/var_recs_storage.h"

namespace quib {
namespace {

ReadResult ReadTwoStreams(TPersistent* target, TStream& structure, TStream& data) {
  const auto nesting = NestingScope::OfStream();
  TNetReader reader(structure, data);
  ReadResult result;
  TryFinally([&] { result = reader.ReadPersistent(target); }, [&] { reader.FlushBuffer(); });
  return result;
}

// Calls `use` with the two transport streams as ordinary ones.
template <class Use>
auto OverTransport(void* structure, void* data, const Use& use) {
  Require(data != nullptr, "an object travels in a data stream");
  std::optional<TTransportStream> structure_stream;
  if (structure != nullptr) structure_stream.emplace(static_cast<ITransportStream*>(structure));
  TTransportStream data_stream(static_cast<ITransportStream*>(data));
  return use(structure_stream ? &*structure_stream : nullptr, data_stream);
}

}  // namespace

void StartStreaming() {
  faults32::IgnoreError(TestClassIO);
  RegisterClass<tVarRecsStorage>();
}

void StopStreaming() {
  UnregisterAllClasses();
  ClearGlobalComponents();
  ForgetGlobalReferences();
  std::vector<const ClassInfo*>().swap(WriteAsClassicClasses());
  NextWritePersistentMask().clear();
}

// The next mask is cleared at once, so that it does not reach the writes nested in this one.
std::string internal::TakeMask(std::string_view mask) {
  std::string taken(mask);
  std::string next = std::exchange(NextWritePersistentMask(), {});
  return taken == "*" && !next.empty() ? next : taken;
}

void WritePersistent(TPersistent* object, TStream* structure, TStream& data,
                     std::string_view mask) {
  writePersistentWithWriterClass<TNetWriter>(object, structure, data, mask);
}

ReadResult ReadPersistent(TPersistent* target, TStream* structure, TStream& data) {
  if (structure != nullptr) return ReadTwoStreams(target, *structure, data);
  const auto structure_size = data.ReadValue<int32_t>();
  if (structure_size < 1) return {};
  TMemoryStream names(data.ReadBytes(structure_size));
  return ReadTwoStreams(target, names, data);
}

std::unique_ptr<TPersistent> ReadOwnedObject(TStream& data) {
  const ScopedValue parent(PseudoCollectionParent(), nullptr);
  return ReadPersistent(nullptr, nullptr, data).created;
}

namespace transport {

void QUIB_REGISTER WritePersistent(void* object, void* structure, void* data, const char* mask) {
  Guard([&] {
    OverTransport(structure, data, [&](TStream* names, TStream& values) {
      quib::WritePersistent(static_cast<TPersistent*>(object), names, values,
                            mask != nullptr ? mask : "");
    });
  });
}

void* QUIB_REGISTER ReadPersistent(void* target, void* structure, void* data) {
  return Guard([&] {
    ReadResult result = OverTransport(structure, data, [&](TStream* names, TStream& values) {
      return quib::ReadPersistent(static_cast<TPersistent*>(target), names, values);
    });
    return result.created ? result.created.release() : result.object;
  });
}

}  // namespace transport
}  // namespace quib
