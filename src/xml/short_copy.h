#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quib {

// A memcpy for texts that are mostly a few bytes long, where the call would cost more than the
// copy. Two moves of a fixed size, which may overlap, cover every length up to twice that size.
[[gnu::always_inline]] inline void CopyShort(std::string_view text, char* to) {
  const char* from = text.data();
  const size_t size = text.size();
  const auto copy_both_ends = [&](size_t width) {
    std::memcpy(to, from, width);
    std::memcpy(to + size - width, from + size - width, width);
  };
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    copy_both_ends(8);
  } else if (size >= 4) {
    copy_both_ends(4);
  } else if (size >= 2) {
    copy_both_ends(2);
  } else if (size == 1) {
    *to = *from;
  }
}

}  // namespace quib
