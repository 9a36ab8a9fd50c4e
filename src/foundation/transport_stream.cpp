/*
 * Makes a foreign ITransportStream usable as a TStream. Each method narrows its numbers before
 * CallForeign, so a value that does not fit raises before the host's stream is touched.
 */
#include "foundation/transport_stream.h"

#include <algorithm>

#include "platform/boundary.h"
#include "runtime/checked.h"

namespace quib {
namespace {

// Callers index their buffers with the answer, so it must lie within what they asked for.
size_t BytesMoved(int32_t answer, int32_t asked) {
  // If 10 bytes were asked for, an answer of -1 counts as 0 and one of 12 as 10.
  return Narrow<size_t>(std::clamp(answer, 0, asked));
}

}  // namespace

TTransportStream::TTransportStream(ITransportStream* host) : host_(host) {
  // The other methods use host_ without testing it, so null must be refused here.
  Require(host != nullptr, "a transport stream has a stream to forward to");
}

size_t TTransportStream::Read(void* buffer, size_t count) {
  const auto asked = Narrow<int32_t>(count);
  return BytesMoved(CallForeign([&] { return host_->Read(buffer, asked); }), asked);
}

size_t TTransportStream::Write(const void* buffer, size_t count) {
  const auto asked = Narrow<int32_t>(count);
  return BytesMoved(CallForeign([&] { return host_->Write(buffer, asked); }), asked);
}

int64_t TTransportStream::Seek(int64_t offset, SeekOrigin origin) {
  const auto narrow_offset = Narrow<int32_t>(offset);
  // The host's answer is passed on as it is, without the limits that Read and Write apply.
  return CallForeign([&] { return host_->Seek(narrow_offset, origin); });
}

void TTransportStream::SetSize(int64_t size) {
  const auto narrow_size = Narrow<int32_t>(size);
  CallForeign([&] { host_->SetSize(narrow_size); });
}

}  // namespace quib
