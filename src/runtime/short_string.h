#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

// A length byte and room for N characters, laid out as the host's records hold it.
// Whatever is put into it is cut to N characters.
template <size_t N = 255>
class ShortString {
  static_assert(N >= 1 && N <= 255);

 public:
  constexpr ShortString() = default;
  constexpr explicit ShortString(std::string_view text) { *this = text; }

  // Writes only the length and the text; the bytes behind them stay.
  constexpr ShortString& operator=(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), N));
    for (size_t i = 0; i < length_; ++i) characters_[i] = text[i];
    return *this;
  }

  // Stays inside the record even when a foreign length byte says more.
  constexpr std::string_view view() const {
    return {characters_.data(), std::min<size_t>(length_, N)};
  }
  constexpr operator std::string_view() const { return view(); }
  constexpr bool empty() const { return length_ == 0; }

  // The form in which a short string is passed to another library.
  const uint8_t* length_byte() const { return reinterpret_cast<const uint8_t*>(this); }

  friend constexpr bool operator==(const ShortString& a, std::string_view b) {
    return a.view() == b;
  }

 private:
  uint8_t length_ = 0;
  std::array<char, N> characters_{};
};

static_assert(sizeof(ShortString<>) == 256 && alignof(ShortString<>) == 1);

// The text of a short string of unknown capacity.
inline std::string_view ViewShortString(const uint8_t* length_byte) {
  return {reinterpret_cast<const char*>(length_byte + 1), *length_byte};
}

}  // namespace quib
