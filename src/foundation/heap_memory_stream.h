#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/tool_memory_stream.h"

namespace quib {

// A stream on the module's heap. It grows by at least a quarter, and gives its memory back only
// when it is emptied.
class tHeapMemStream : public TToolMemoryStream {
 public:
  tHeapMemStream() = default;

  // Begins the text of an EReallocException.
  virtual std::string_view ClassName() const { return "tHeapMemStream"; }

 protected:
  char* Realloc(size_t& capacity) override;
};

}  // namespace quib
