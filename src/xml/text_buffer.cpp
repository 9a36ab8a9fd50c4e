#include "xml/text_buffer.h"

#include <algorithm>
#include <utility>

#include "runtime/checked.h"

namespace quib {

std::string XmlTextBuffer::Take() && {
  storage_.resize(size_);
  return std::move(storage_);
}

void XmlTextBuffer::Grow(size_t count) {
  // The string doubles its capacity by itself; a step only bounds the room that is zeroed in vain.
  constexpr size_t kSmallestStep = 256;
  constexpr size_t kLargestStep = 8192;
  const size_t step = std::max(count, std::clamp(size_, kSmallestStep, kLargestStep));
  storage_.resize(CheckedAdd(size_, step));
}

void XmlTextBuffer::AppendWithReferences(std::string_view text) {
  for (const char c : text) {
    if (kPlainChars.Has(c)) {
      Append(c);
      continue;
    }
    switch (c) {
      case '&': Append("&amp;"); break;
      case '"': Append("&quot;"); break;
      case '<': Append("&lt;"); break;
      case '>': Append("&gt;"); break;
      default: Append("&#", std::to_string(c), ";");
    }
  }
}

}  // namespace quib
