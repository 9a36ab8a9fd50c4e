#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/lzw.h"
#include "foundation/lzw_format.h"
#include "foundation/string_stream.h"
#include "runtime/checked.h"

namespace quib {
namespace {

using namespace lzw;

constexpr size_t kBlockSize = 8192;

// The string of each code. It is held in pieces of eight bytes, so that it is copied in few steps.
class StringTable {
 public:
  // What CopyTo may touch: each new string is one byte longer than an old one at most.
  static constexpr size_t kLongestCopy = MAX_CODE + sizeof(uint64_t);

  void DefineSingleBytes() {
    for (uint32_t code = 0; code < END_OF_STREAM; ++code) {
      strings_[code] = {.last_piece = code, .length = 1, .first_byte = LowBits<uint8_t>(code)};
    }
  }

  void Define(uint32_t code, uint32_t prefix, uint8_t byte) {
    String string = strings_[prefix];
    const size_t used = string.length++ % kPieceSize;
    if (used == 0) {
      string.last_piece = 0;
      string.whole_pieces = LowBits<uint16_t>(prefix);
    }
    string.last_piece |= uint64_t{byte} << (8 * used);
    strings_[code] = string;
  }

  uint8_t FirstByte(uint32_t code) const { return strings_[code].first_byte; }

  // Answers the string's length. The bytes behind it, to the end of its last piece, are spoilt.
  size_t CopyTo(uint8_t* out, uint32_t code) const {
    const String* string = &strings_[code];
    const size_t length = string->length;
    for (size_t at = (length - 1) / kPieceSize * kPieceSize;; at -= kPieceSize) {
      std::memcpy(out + at, &string->last_piece, kPieceSize);
      if (at == 0) return length;
      string = &strings_[string->whole_pieces];
    }
  }

 private:
  static constexpr size_t kPieceSize = sizeof(uint64_t);

  struct String {
    uint64_t last_piece;    // One to eight bytes, the first lowest.
    uint16_t whole_pieces;  // The code of all that comes before them.
    uint16_t length;
    uint8_t first_byte;
  };

  std::array<String, MAX_CODE + 1> strings_;
};

// Too large for the stack of a task.
struct Workspace {
  StringTable table;
  std::array<uint8_t, kBlockSize> input;
  std::array<uint8_t, kBlockSize + StringTable::kLongestCopy> output;
};

class BitReader {
 public:
  BitReader(TStream& sour, uint8_t* buffer)
      : sour_(sour), buffer_(buffer), next_(buffer), end_(buffer) {}

  bool HasByte() {
    if (next_ == end_) {
      next_ = buffer_;
      end_ = buffer_ + sour_.Read(buffer_, kBlockSize);
    }
    return next_ != end_;
  }

  // False when the input ends first.
  bool ReadBits(uint32_t count, uint32_t& data) {
    for (; fill_ < count; fill_ += 8) {
      if (!HasByte()) return false;
      cache_ |= uint32_t{*next_++} << fill_;
    }
    data = cache_ & AllOnes(count);
    cache_ >>= count;
    fill_ -= count;
    return true;
  }

  // Moves the stream back over the bytes that were read ahead.
  void GiveBackUnused() {
    if (next_ != end_) sour_.Seek(next_ - end_, SeekOrigin::kCurrent);
  }

 private:
  TStream& sour_;
  uint8_t* buffer_;
  const uint8_t* next_;
  const uint8_t* end_;
  uint32_t cache_ = 0;  // The `fill_` bits that are left of the last byte taken.
  uint32_t fill_ = 0;
};

class StringWriter {
 public:
  StringWriter(TStream& dest, uint8_t* buffer) : dest_(dest), buffer_(buffer) {}

  // Both answer false when the stream did not take all it was given.
  bool Put(const StringTable& table, uint32_t code) {
    size_ += table.CopyTo(buffer_ + size_, code);
    return size_ < kBlockSize || Flush();
  }
  bool Flush() {
    const size_t count = std::exchange(size_, 0);
    return count == 0 || dest_.Write(buffer_, count) == count;
  }

 private:
  TStream& dest_;
  uint8_t* buffer_;
  size_t size_ = 0;
};

LzwResult Decode(BitReader& input, StringTable& table, StringWriter& output) {
  constexpr uint32_t kNoString = END_OF_STREAM;
  uint32_t width = FIRST_BITS;
  uint32_t next_code = FIRST_CODE;
  uint32_t previous = kNoString;
  for (uint32_t code = 0; input.ReadBits(width, code);) {
    if (previous == kNoString) {
      if (code >= END_OF_STREAM) return cErrFormat;
    } else if (code == END_OF_STREAM) {
      return cOk;
    } else if (code == Inc_CODE_SIZE) {
      if (++width > BITS) return cErrFormat;
      continue;
    } else if (code == CLEAR_DICT) {
      width = FIRST_BITS;
      next_code = FIRST_CODE;
      previous = kNoString;
      continue;
    } else if (code > next_code) {
      return cErrFormat;
    } else if (next_code <= MAX_CODE) {
      // A code that defines itself begins as the string before it does.
      table.Define(next_code, previous, table.FirstByte(code == next_code ? previous : code));
      ++next_code;
    }
    if (!output.Put(table, code)) return cErrWrite;
    previous = code;
  }
  return cErrFormat;
}

}  // namespace

LzwResult UnPack(TStream& sour, TStream& dest) {
  const auto work = std::make_unique_for_overwrite<Workspace>();
  BitReader input(sour, work->input.data());
  if (!input.HasByte()) return cOk;

  work->table.DefineSingleBytes();
  StringWriter output(dest, work->output.data());
  const LzwResult result = Decode(input, work->table, output);
  input.GiveBackUnused();
  return output.Flush() ? result : cErrWrite;
}

Unpacked UnPack(std::string_view packed) {
  tStringStream sour{std::string(packed)};
  tStringStream dest;
  const LzwResult result = UnPack(sour, dest);
  return {result, std::move(dest).DataString(), Narrow<size_t>(sour.Position())};
}

}  // namespace quib
