#include "sim/card_server/lzw.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quib::sim::lzw {
namespace {

constexpr uint32_t kEnd = 256;
constexpr uint32_t kWiden = 257;
constexpr uint32_t kClear = 258;
constexpr uint32_t kFirstString = 259;
constexpr size_t kMaxStrings = 4096 - kFirstString;
constexpr uint32_t kFirstWidth = 9;
constexpr uint32_t kLastWidth = 12;

// Codes form one little-endian string of bits.
class CodeWriter {
 public:
  // A code of all ones counts as too wide, except at the last width.
  void Put(uint32_t code) {
    for (; width_ < kLastWidth && code >= (1U << width_) - 1; ++width_) PutBits(kWiden);
    PutBits(code);
    if (code == kClear) width_ = kFirstWidth;
  }

  std::string Finish() {
    Put(kEnd);
    if (pending_count_ > 0) bytes_ += static_cast<char>(pending_);
    return std::move(bytes_);
  }

 private:
  void PutBits(uint32_t code) {
    pending_ |= code << pending_count_;
    for (pending_count_ += width_; pending_count_ >= 8; pending_count_ -= 8, pending_ >>= 8) {
      bytes_ += static_cast<char>(pending_);
    }
  }

  std::string bytes_;
  uint32_t width_ = kFirstWidth;
  uint32_t pending_ = 0;
  uint32_t pending_count_ = 0;
};

class CodeReader {
 public:
  explicit CodeReader(std::string_view bytes) : rest_(bytes) {}

  // Deals with changes of width itself. Nothing when the bytes run out or the width grows too far.
  std::optional<uint32_t> Next() {
    for (; width_ <= kLastWidth; ++width_) {
      const std::optional<uint32_t> code = TakeBits();
      if (code == kClear) width_ = kFirstWidth;
      if (code != kWiden) return code;
    }
    return std::nullopt;
  }

  bool AtEnd() const { return rest_.empty() && pending_ == 0; }

 private:
  std::optional<uint32_t> TakeBits() {
    for (; pending_count_ < width_; pending_count_ += 8, rest_.remove_prefix(1)) {
      if (rest_.empty()) return std::nullopt;
      pending_ |= uint32_t{static_cast<uint8_t>(rest_.front())} << pending_count_;
    }
    const uint32_t code = pending_ & ((1U << width_) - 1);
    pending_ >>= width_;
    pending_count_ -= width_;
    return code;
  }

  std::string_view rest_;
  uint32_t width_ = kFirstWidth;
  uint32_t pending_ = 0;
  uint32_t pending_count_ = 0;
};

}  // namespace

std::string Pack(std::string_view bytes) {
  if (bytes.empty()) return {};
  CodeWriter writer;
  std::unordered_map<uint32_t, uint32_t> codes;  // By prefix code and last byte.
  uint32_t current = static_cast<uint8_t>(bytes.front());
  for (const char c : bytes.substr(1)) {
    const auto byte = static_cast<uint8_t>(c);
    const auto next_code = static_cast<uint32_t>(kFirstString + codes.size());
    const auto [entry, is_new] = codes.try_emplace(current << 8 | byte, next_code);
    if (!is_new) {
      current = entry->second;
      continue;
    }
    writer.Put(current);
    current = byte;
    if (codes.size() > kMaxStrings) {
      writer.Put(kClear);
      codes.clear();
    }
  }
  writer.Put(current);
  return writer.Finish();
}

std::optional<std::string> Unpack(std::string_view packed) {
  std::string bytes;
  if (packed.empty()) return bytes;
  CodeReader reader(packed);
  // Where the output of each code since the last clear begins. The n-th string of the table is
  // the output of the n-th code and one byte more.
  std::vector<size_t> starts;
  while (const std::optional<uint32_t> code = reader.Next()) {
    if (code == kEnd) return reader.AtEnd() ? std::optional(std::move(bytes)) : std::nullopt;
    if (code == kClear) {
      starts.clear();
      continue;
    }
    starts.push_back(bytes.size());
    if (*code < kEnd) {
      bytes += static_cast<char>(*code);
      continue;
    }
    const size_t n = *code - kFirstString;
    if (n + 1 >= starts.size()) break;
    for (size_t i = starts[n]; i <= starts[n + 1]; ++i) bytes += bytes[i];
  }
  return std::nullopt;
}

}  // namespace quib::sim::lzw
