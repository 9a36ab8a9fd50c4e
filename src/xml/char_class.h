#pragma once

#include <array>
#include <cstddef>

namespace quib {

// A test on characters that has been worked out for all 256 of them, for scanning runs of text.
class CharClass {
 public:
  template <class Test>
  consteval explicit CharClass(Test test) {
    for (size_t code = 0; code < members_.size(); ++code) {
      members_[code] = test(static_cast<char>(code));
    }
  }

  bool Has(char c) const { return members_[static_cast<unsigned char>(c)]; }

  // The first character from `at` on that is not of this class, or `end`.
  const char* Skip(const char* at, const char* end) const {
    // Testing for the end only every few characters makes a long run much faster.
    for (; end - at >= 4; at += 4) {
      if (!Has(at[0])) return at;
      if (!Has(at[1])) return at + 1;
      if (!Has(at[2])) return at + 2;
      if (!Has(at[3])) return at + 3;
    }
    while (at != end && Has(*at)) ++at;
    return at;
  }

 private:
  std::array<bool, 256> members_{};
};

}  // namespace quib
