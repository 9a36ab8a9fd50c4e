// The input is taken both as packed data from the card server and as a document to pack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/lzw.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

void UnPackAnything(std::string_view packed) {
  const Unpacked unpacked = UnPack(packed);
  Require(unpacked.used <= packed.size(), "no more is used than there is");
  // At 0, used - 1 would wrap round and the cut below would be no cut; at 1 it would leave no
  // input at all.
  if (unpacked.result != cOk || unpacked.used < 2) return;

  // The bytes after used must have had no influence, so the result has to be the same without
  // them.
  const Unpacked exact = UnPack(packed.substr(0, unpacked.used));
  Require(exact.result == cOk && exact.bytes == unpacked.bytes, "the used bytes are enough");
  // One byte short must be a format error, and what came out before it must be a beginning of the
  // full result.
  const Unpacked cut = UnPack(packed.substr(0, unpacked.used - 1));
  Require(cut.result == cErrFormat && unpacked.bytes.starts_with(cut.bytes), "a cut is noticed");
}

void PackAnything(std::string_view plain) {
  const std::string packed = Pack(plain);
  const Unpacked unpacked = UnPack(packed);
  // used must equal the whole size, so Pack may add nothing that UnPack does not read.
  Require(unpacked.result == cOk && unpacked.bytes == plain && unpacked.used == packed.size(),
          "what is packed comes back");
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quib::UnPackAnything(input);
  quib::PackAnything(input);
  return 0;
}
