/*
 * Lets other libraries use a memory stream through its Transport member, which forwards each call
 * inside Guard and converts between their 32-bit numbers and the stream's own sizes. Since
 * references are not counted, a pointer from QueryInterface is valid only while the stream exists.
 */
#include "foundation/tool_memory_stream.h"

#include <algorithm>

#include "platform/boundary.h"
#include "runtime/checked.h"

namespace quib {
namespace {

// A negative count moves nothing.
size_t ByteCount(int32_t count) { return Narrow<size_t>(std::max(count, 0)); }

}  // namespace

int32_t TToolMemoryStream::QueryInterface(const Guid& iid, void** result) {
  // Both identifiers give the same pointer, as COM expects of an object's IUnknown.
  const bool known = iid == ITransportStream::kIid || iid == IUnknown::kIid;
  *result = known ? AsTransportStream() : nullptr;
  return known ? kInterfaceFound : kNoInterface;
}

int32_t QUIB_STDCALL TToolMemoryStream::Transport::QueryInterface(const Guid& iid, void** result) {
  // Calls the stream's virtual method, so a derived stream can answer for further interfaces.
  return Guard([&] { return stream_.QueryInterface(iid, result); });
}

int32_t QUIB_REGISTER TToolMemoryStream::Transport::Read(void* buffer, int32_t count) {
  return Guard([&] { return Narrow<int32_t>(stream_.Read(buffer, ByteCount(count))); });
}

int32_t QUIB_REGISTER TToolMemoryStream::Transport::Write(const void* buffer, int32_t count) {
  return Guard([&] { return Narrow<int32_t>(stream_.Write(buffer, ByteCount(count))); });
}

int32_t QUIB_REGISTER TToolMemoryStream::Transport::Seek(int32_t offset, SeekOrigin origin) {
  // The stream works out the position in 64 bits; one that does not fit 32 raises inside the
  // Guard.
  return Guard([&] { return Narrow<int32_t>(stream_.Seek(offset, origin)); });
}

void QUIB_REGISTER TToolMemoryStream::Transport::SetSize(int32_t size) {
  Guard([&] { stream_.SetSize(size); });
}

}  // namespace quib
