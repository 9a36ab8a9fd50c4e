#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// CR LF follows every full line, the last one too. The length is rounded down to a multiple of 4;
// below 4 there are no line breaks.
std::string BinToBase64(std::string_view bytes, int32_t max_line_length = 0);

// Skips blanks and line breaks. Raises XmlTreeException unless the rest is whole groups of four.
std::string Base64ToBin(std::string_view text);

}  // namespace quib
