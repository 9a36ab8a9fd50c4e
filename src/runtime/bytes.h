// Little-endian fields in strings of bytes.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace quib {

static_assert(std::endian::native == std::endian::little);

// A value whose memory image is its wire form.
template <class T>
concept WireValue = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                    !std::is_same_v<T, bool> && !std::is_same_v<T, long double>;

// The 80-bit float, which is these 10 bytes on every target.
struct Extended {
  std::array<char, 10> bytes;

  static Extended From(long double value);
  long double Value() const;
};

// Name the type, so that the width shows at the call: AppendValue<uint16_t>(request, level).
template <WireValue T>
void AppendValue(std::string& bytes, const std::type_identity_t<T>& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads bytes that came from outside, and never past their end. They must outlive the reader and
// the views it hands out.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

  size_t Remaining() const { return rest_.size(); }
  bool AtEnd() const { return rest_.empty(); }

  // These raise ReadError when too few bytes are left.
  std::string_view ReadBytes(size_t count) {
    if (count > rest_.size()) ThrowPastEnd();
    return ReadAtMost(count);
  }
  void Skip(size_t count) { ReadBytes(count); }
  std::string_view ReadShortString() { return ReadBytes(Read<unsigned char>()); }
  template <WireValue T>
  T Read() {
    T value;
    std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
    return value;
  }

  // These take what there is, for formats that may end early.
  std::string_view ReadAtMost(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // Missing bytes read as zero.
  template <WireValue T>
  T ReadPadded() {
    std::array<char, sizeof(T)> image{};
    const std::string_view taken = ReadAtMost(sizeof(T));
    std::copy(taken.begin(), taken.end(), image.begin());
    return std::bit_cast<T>(image);
  }

 private:
  [[noreturn]] static void ThrowPastEnd();

  std::string_view rest_;
};

}  // namespace quib
