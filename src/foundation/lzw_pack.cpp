#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "foundation/lzw.h"
#include "foundation/lzw_format.h"
#include "foundation/string_stream.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

using namespace lzw;

constexpr size_t kBlockSize = 8192;

// Finds the code of a string from the code of its prefix and its last byte.
class StringTable {
 public:
  // The prefix, the byte and the code, packed into 12, 8 and 12 bits. No string has the code 0.
  using Slot = uint32_t;
  static constexpr Slot kUnused = 0;

  void Clear() { slots_.fill(kUnused); }

  // The hash of a string from that of its prefix; the empty string has 0. It is made of the bytes
  // and not of the prefix's code, so that a lookup need not wait for the one before it.
  static uint32_t Hash(uint32_t prefix_hash, uint8_t byte) {
    return (prefix_hash + byte + 1) * kGoldenRatio;
  }

  // The string's slot, or the unused one where it belongs.
  Slot& Find(uint32_t hash, uint32_t prefix, uint8_t byte) {
    for (uint32_t index = hash >> (32 - kIndexBits);; index = (index + 1) & AllOnes(kIndexBits)) {
      Slot& slot = slots_[index];
      if (slot == kUnused || slot >> BITS == Key(prefix, byte)) [[likely]] {
        return slot;
      }
    }
  }

  static Slot MakeSlot(uint32_t prefix, uint8_t byte, uint32_t code) {
    return Key(prefix, byte) << BITS | code;
  }
  static uint32_t CodeIn(Slot slot) { return slot & AllOnes(BITS); }

 private:
  // At most a quarter of the slots are ever used.
  static constexpr uint32_t kIndexBits = BITS + 2;
  static constexpr uint32_t kGoldenRatio = 0x9E3779B1;

  static uint32_t Key(uint32_t prefix, uint8_t byte) { return prefix << 8 | byte; }

  std::array<Slot, size_t{1} << kIndexBits> slots_;
};

// Too large for the stack of a task.
struct Workspace {
  StringTable table;
  std::array<uint8_t, kBlockSize> input;
  // A byte makes at most 12 bits, which leaves ample room for the few control codes.
  std::array<uint8_t, 2 * kBlockSize> output;
};

// Gathers codes in a buffer, which must not fill up between two calls of Flush.
class CodeWriter {
 public:
  explicit CodeWriter(uint8_t* buffer) : buffer_(buffer), end_(buffer) {}

  // Below the largest width, the code of all ones is never written.
  void PutStringCode(uint32_t code) {
    for (; code >= AllOnes(width_) && width_ < BITS; ++width_) WriteBits(width_, Inc_CODE_SIZE);
    WriteBits(width_, code);
  }

  void PutClear() {
    WriteBits(width_, CLEAR_DICT);
    width_ = FIRST_BITS;
  }

  void PutEnd() {
    WriteBits(width_, END_OF_STREAM);
    if (fill_ > 0) WriteBits(8 - fill_, 0);
  }

  // Hands over the whole bytes. False when `dest` did not take them all.
  bool Flush(TStream& dest) {
    const auto count = static_cast<size_t>(std::exchange(end_, buffer_) - buffer_);
    return count == 0 || dest.Write(buffer_, count) == count;
  }

 private:
  void WriteBits(uint32_t count, uint32_t data) {
    cache_ |= data << fill_;
    fill_ += count;
    std::memcpy(end_, &cache_, sizeof cache_);
    end_ += fill_ / 8;
    cache_ >>= fill_ & ~7U;
    fill_ %= 8;
  }

  uint8_t* buffer_;
  uint8_t* end_;
  uint32_t width_ = FIRST_BITS;
  uint32_t cache_ = 0;  // The `fill_` bits that are not yet a whole byte.
  uint32_t fill_ = 0;
};

class Encoder {
 public:
  Encoder(StringTable& table, CodeWriter& codes, uint8_t first_byte)
      : table_(table), codes_(codes) {
    table_.Clear();
    StartString(first_byte);
  }

  void Add(uint8_t byte) {
    hash_ = StringTable::Hash(hash_, byte);
    StringTable::Slot& slot = table_.Find(hash_, string_, byte);
    if (slot != StringTable::kUnused) [[likely]] {
      string_ = StringTable::CodeIn(slot);
      return;
    }
    codes_.PutStringCode(string_);
    if (next_code_ <= MAX_CODE) {
      slot = StringTable::MakeSlot(string_, byte, next_code_++);
    } else {
      codes_.PutClear();
      table_.Clear();
      next_code_ = FIRST_CODE;
    }
    StartString(byte);
  }

  void Finish() {
    codes_.PutStringCode(string_);
    codes_.PutEnd();
  }

 private:
  void StartString(uint8_t byte) {
    string_ = byte;
    hash_ = StringTable::Hash(0, byte);
  }

  StringTable& table_;
  CodeWriter& codes_;
  uint32_t string_ = 0;  // The code of the bytes that are not yet written.
  uint32_t hash_ = 0;
  uint32_t next_code_ = FIRST_CODE;
};

}  // namespace

// Flattened, so that the state of the encoder and the writer stays in registers.
[[gnu::flatten]] LzwResult Pack(TStream& sour, TStream& dest) {
  uint8_t first_byte = 0;
  if (sour.Read(&first_byte, 1) == 0) return cOk;

  const auto work = std::make_unique_for_overwrite<Workspace>();
  CodeWriter codes(work->output.data());
  Encoder encoder(work->table, codes, first_byte);
  while (const size_t count = sour.Read(work->input.data(), work->input.size())) {
    for (const uint8_t byte : std::span(work->input.data(), count)) encoder.Add(byte);
    if (!codes.Flush(dest)) return cErrWrite;
  }
  encoder.Finish();
  return codes.Flush(dest) ? cOk : cErrWrite;
}

std::string Pack(std::string_view bytes) {
  tStringStream sour{std::string(bytes)};
  tStringStream dest;
  Require(Pack(sour, dest) == cOk, "a string takes all that is written to it");
  return std::move(dest).DataString();
}

}  // namespace quib
