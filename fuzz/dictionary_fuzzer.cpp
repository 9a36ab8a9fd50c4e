// The input is a dictionary file of either form. It may be refused, but only with an exception of
// ours, and whatever was loaded must be in order.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/dictionary.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"

namespace quib {
namespace {

void Load(const uint8_t* data, size_t size) {
  static const std::string path = "/proc/self/fd/" + std::to_string(memfd_create("input", 0));
  TFileStream(path, FileMode::kCreate).WriteBuffer(data, size);

  TDictionary dictionary;
  try {
    dictionary.LoadFromFile(path);
  } catch (const AssertionError&) {
    throw;
  } catch (const Exception&) {
    // Refused.
  }
  for (size_t i = 0; i < dictionary.Count(); ++i) {
    size_t found = 0;
    Require(dictionary.Find(dictionary.Key(i), found) && found == i, "every entry can be found");
  }
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quib::Load(data, size);
  return 0;
}
