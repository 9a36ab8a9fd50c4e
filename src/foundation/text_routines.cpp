/*
 * Pads texts to a length and extracts what follows a marker. Filling computes the padding alone,
 * and the two StrAdd functions differ only in the side they put it on.
 */
#include "foundation/text_routines.h"

#include <utility>

#include "runtime/exceptions.h"

namespace quib {
namespace {

std::string Filling(std::string_view source, std::string_view element, int32_t need_length) {
  std::string filling;
  // Compares by value, so a negative length adds nothing. Whole copies may overshoot: one
  // character filled with "ab" to 4 ends up with 5.
  while (std::cmp_less(source.size() + filling.size(), need_length)) {
    // An empty element is refused only when something is missing, where it would loop forever.
    Require(!element.empty(), "a text is filled up with something");
    filling += element;
  }
  return filling;
}

}  // namespace

std::string StrAddRight(std::string_view source, std::string_view element, int32_t need_length) {
  return std::string(source) + Filling(source, element, need_length);
}

std::string StrAddLeft(std::string_view source, std::string_view element, int32_t need_length) {
  return Filling(source, element, need_length).append(source);
}

std::string GetStrAfter(std::string_view marker, std::string_view text) {
  const size_t at = text.find(marker);
  // An empty marker is found at 0 and would otherwise return the whole text.
  if (marker.empty() || at == std::string_view::npos) return {};
  return std::string(text.substr(at + marker.size()));
}

}  // namespace quib
