// The card server's own LZW, so that it can disagree with the module's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quib::sim::lzw {

std::string Pack(std::string_view bytes);
// Nothing unless `packed` is exactly one sound stream, or empty.
std::optional<std::string> Unpack(std::string_view packed);

}  // namespace quib::sim::lzw
