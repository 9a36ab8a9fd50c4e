#pragma once

#include <string>
#include <string_view>

#include "runtime/var_rec.h"

namespace quib {

// Fills a message pattern, as the error library does. "%s" takes a text, "%d" an integer, "%.4d" an
// integer padded with zeros to four digits; "%%" is a per cent sign. Surplus arguments are ignored.
// Raises ConversionError for any other directive, and for an argument that is missing or of the
// wrong kind.
std::string FormatRecords(std::string_view pattern, VarRecSpan arguments);

inline std::string Format(std::string_view pattern, const TArrayOfConst& arguments) {
  return FormatRecords(pattern, arguments);
}

}  // namespace quib
