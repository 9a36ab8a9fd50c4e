// The packed form: codes of 9 to 12 bits in one bit string, lowest bit first, with no header.
//
// The codes 0 to 255 are single bytes. Each code after the first defines the next free one: the
// string before it plus its own first byte. The width changes only when a control code says so.
// Zero bits fill the last byte.
#pragma once

#include <cstdint>

namespace quib::lzw {

inline constexpr uint32_t FIRST_BITS = 9;
inline constexpr uint32_t BITS = 12;

inline constexpr uint32_t END_OF_STREAM = 256;
// Every later code is one bit wider.
inline constexpr uint32_t Inc_CODE_SIZE = 257;
// Forgets all strings and goes back to FIRST_BITS; a single byte comes next.
inline constexpr uint32_t CLEAR_DICT = 258;

// The codes of strings.
inline constexpr uint32_t FIRST_CODE = 259;
inline constexpr uint32_t MAX_CODE = 4095;

constexpr uint32_t AllOnes(uint32_t width) { return (1U << width) - 1; }

}  // namespace quib::lzw
