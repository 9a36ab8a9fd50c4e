// The input is taken as an object in the one-stream form, read into a new object and into old ones,
// and as an argument record. Damaged input may only raise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/memory_stream.h"
#include "streaming/streaming.h"
#include "streaming/var_rec_codec.h"
#include "tests/streaming/sample_classes.h"

namespace quib {
namespace {

// Merges by ident, and goes on after an item that fails.
struct TLenientGuests : test::TGuests {
  TLenientGuests() {
    Duplicates = dupError;
    for (const int32_t ident : {1, 2, 5}) Add(ident, "Old");
  }
  bool CompareReadedItems(TNetReader&) override { return true; }
  void LoadingException(TIdentItem*, bool, bool& reraise) override { reraise = false; }
};

template <class Work>
bool Succeeds(const Work& work) {
  try {
    work();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void ReadInto(TPersistent&& target, std::string_view input) {
  TMemoryStream stream(input);
  Succeeds([&] { ReadPersistent(&target, nullptr, stream); });
}

// Not all that can be read can be written: a date may be too large to count in milliseconds.
void ReadNewAndPassOn(std::string_view input) {
  TMemoryStream stream(input);
  TMemoryStream written;
  if (!Succeeds([&] { WritePersistent(ReadOwnedObject(stream).get(), nullptr, written, "*"); })) {
    return;
  }
  written.SetPosition(0);
  if (Succeeds([&] { ReadOwnedObject(written); })) {
    Require(written.Remaining() == 0, "the reader takes all that the writer wrote");
  }
}

void ReadArgument(std::string_view input) {
  TMemoryStream stream(input);
  TArrayOfConst arguments(0);
  Succeeds([&] { *arguments.variable() = ReadVarRec(stream); });
  FreeVarRecArray(arguments);
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quib::StartStreaming();
  quib::test::RegisterSampleClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quib::ReadNewAndPassOn(input);
  quib::ReadInto(quib::TLenientGuests(), input);
  quib::ReadInto(quib::test::TPoint(), input);  // Knows hardly a name, and so skips.
  quib::ReadArgument(input);
  return 0;
}
