// Writing objects to streams and reading them back. Any thread may call these, each with objects
// and streams of its own. Failures raise, most of them through the reports of reports.h.
//
// With a `structure` stream the names go there and the values to `data`; without one, `data` holds
// the one-stream form, in which objects may follow one another.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "platform/abi.h"
#include "streaming/net_reader.h"
#include "streaming/net_writer.h"

namespace quib {

// Silences the traces and registers tVarRecsStorage.
void StartStreaming();
// Forgets all registered classes, the classes of the classic form and the next mask of the
// calling thread.
void StopStreaming();

// `object` may be null. mask.h has the syntax of `mask`; "*" writes everything.
void WritePersistent(TPersistent* object, TStream* structure, TStream& data, std::string_view mask);

namespace internal {
std::string TakeMask(std::string_view mask);
}  // namespace internal

template <std::derived_from<TNetWriter> Writer>
void writePersistentWithWriterClass(TPersistent* object, TStream* structure, TStream& data,
                                    std::string_view mask) {
  Writer(structure, data, internal::TakeMask(mask)).WritePersistent(object);
}

// Reads into `target`, whatever class was written, or without one into a new object of the
// registered class that the stream names. Leaves the streams just behind the object.
ReadResult ReadPersistent(TPersistent* target, TStream* structure, TStream& data);

// Reads the one-stream form into a new object, which is always the caller's: it pays no heed to
// PseudoCollectionParent. Null when no object was written.
std::unique_ptr<TPersistent> ReadOwnedObject(TStream& data);

// The same for the network kernel to call, which knows neither type: an object is a TPersistent and
// a stream an ITransportStream. `structure` may be null; a null mask is empty.
namespace transport {

void QUIB_REGISTER WritePersistent(void* object, void* structure, void* data, const char* mask);
// A new object belongs to the caller.
void* QUIB_REGISTER ReadPersistent(void* target, void* structure, void* data);

}  // namespace transport
}  // namespace quib
