#include "sim/host/meter.h"

#include "runtime/managed.h"

namespace quib::sim {

void Meter::Resize(HostString& text, size_t length) {
  char* block = text.block;
  SetManagedLength(block, length);
  strings_.fetch_add((block != nullptr ? 1 : 0) - (text.block != nullptr ? 1 : 0), kRelaxed);
  text.block = block;
}

HostString Meter::NewString(std::string_view text) {
  HostString string;
  Resize(string, text.size());
  text.copy(string.block, text.size());
  return string;
}

std::string LentString::text() const { return std::string(ViewManagedString(string_.block)); }

}  // namespace quib::sim
