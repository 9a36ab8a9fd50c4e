// LZW packing, as the card server speaks it. Calls share nothing, so any thread may make them.
// foundation/lzw_format.h describes the packed form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/stream.h"

namespace quib {

enum LzwResult : int32_t {
  cOk = 0,
  cErrWrite = 1,   // The output stream took fewer bytes than it was given.
  cErrFormat = 2,  // The packed input is damaged or ends early.
};

// Both work from the streams' present positions. After a failure, `dest` keeps what was made
// before it. Nothing packs to nothing, and nothing unpacks to nothing.

// Packs `sour` to its end.
[[nodiscard]] LzwResult Pack(TStream& sour, TStream& dest);
// On success `sour` stands right behind the last byte of the end code.
[[nodiscard]] LzwResult UnPack(TStream& sour, TStream& dest);

struct Unpacked {
  LzwResult result;
  std::string bytes;  // After a failure, those that came before the damage.
  size_t used;        // How many bytes of the input were read.
};

std::string Pack(std::string_view bytes);
Unpacked UnPack(std::string_view packed);

// The bit string of the packed form, for those who build or read it code by code. `cache` holds
// the `fill` bits, 0 to 7, that are not yet a whole byte, in its low bits; both start at 0.
// A count may be at most 24 bits.

// Appends the `count` low bits of `data`, and writes out the bytes that are whole, in one write.
[[nodiscard]] LzwResult WriteBits(TStream& dest, int32_t count, int32_t data, uint8_t& cache,
                                  uint8_t& fill);
// Takes the next `count` bits, reading the bytes it lacks in one read. False when the stream had
// fewer: `data` then holds the bits that came, with zeros above them.
[[nodiscard]] bool ReadBits(TStream& sour, uint8_t count, int32_t& data, uint8_t& cache,
                            uint8_t& fill);

}  // namespace quib
