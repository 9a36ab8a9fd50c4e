#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "xml/char_class.h"

namespace quib {

// The one buffer that a whole XML text is written into. Unlike those of std::string, its appends
// are inlined, which counts with pieces of a few bytes.
class XmlTextBuffer {
 public:
  size_t Size() const { return size_; }
  std::string_view From(size_t start) const { return {storage_.data() + start, size_ - start}; }
  void CutAt(size_t size) { size_ = size; }
  std::string Take() &&;

  void Append(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Append(std::string_view text) {
    std::copy(text.begin(), text.end(), Room(text.size()));
    size_ += text.size();
  }

  // With references for & " < > and for the codes below 32.
  void AppendEscaped(std::string_view text) {
    const char* end = text.data() + text.size();
    const char* stop = kPlainChars.Skip(text.data(), end);
    Append({text.data(), stop});
    if (stop != end) AppendWithReferences({stop, end});
  }

 private:
  static constexpr CharClass kPlainChars{[](char c) {
    return static_cast<unsigned char>(c) >= ' ' && c != '&' && c != '"' && c != '<' && c != '>';
  }};

  char* Room(size_t count) {
    if (count > storage_.size() - size_) Grow(count);
    return storage_.data() + size_;
  }
  void Grow(size_t count);
  void AppendWithReferences(std::string_view text);

  std::string storage_;  // All of it is room; the text is the first `size_` bytes.
  size_t size_ = 0;
};

}  // namespace quib
