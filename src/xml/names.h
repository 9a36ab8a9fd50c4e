// What a name may be made of, and how operations take one.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/text.h"
#include "xml/name_table.h"

namespace quib {

constexpr bool NameCanBeginWith(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool NameCanContain(char c) {
  return NameCanBeginWith(c) || c == '&' || c == '-' || c == '.' || c == ':';
}

constexpr bool IsName(std::string_view text) {
  return !text.empty() && NameCanBeginWith(text.front()) &&
         std::all_of(text.begin(), text.end(), NameCanContain);
}

// An argument that is either a name or its ID in the table of the node that is asked.
class XmlName {
 public:
  XmlName(int32_t id) : id_(id) {}
  template <std::convertible_to<std::string_view> Text>
  XmlName(const Text& text) : text_(std::string_view(text)) {}

  // Nothing for an ID.
  const std::optional<std::string_view>& Text() const { return text_; }

  // Reading also accepts the name with its first letter in the other case; writing does not.
  int32_t ToRead(TXmlNameTable& names) const { return text_ ? names.GetID(*text_, true) : id_; }
  int32_t ToWrite(TXmlNameTable& names) const { return text_ ? names.GetID(*text_, false) : id_; }

 private:
  std::optional<std::string_view> text_;
  int32_t id_ = TXmlNameTable::kNoName;
};

}  // namespace quib
