#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xml/char_class.h"
#include "xml/short_copy.h"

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
  // Up to three pieces. Forced inline, so that the length of a literal is known.
  [[gnu::always_inline]] void Append(std::string_view first, std::string_view second = {},
                                     std::string_view third = {}) {
    const size_t count = first.size() + second.size() + third.size();
    char* to = Room(count);
    size_ += count;
    CopyShort(first, to);
    CopyShort(second, to + first.size());
    CopyShort(third, to + first.size() + second.size());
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
