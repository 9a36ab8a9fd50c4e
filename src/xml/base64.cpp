#include "xml/base64.h"

#include <algorithm>

#include "runtime/checked.h"
#include "runtime/text.h"
#include "xml/exceptions.h"

namespace quib {
namespace {

constexpr std::string_view Base64Map =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void ThrowBadFormat() { throw XmlTreeException("Bad Base64 format"); }

// One to three bytes become four characters.
void OctetToChars(std::string_view octet, std::string& text) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 3; ++i) {
    bits = (bits << 8) | (i < octet.size() ? static_cast<unsigned char>(octet[i]) : 0U);
  }
  for (size_t i = 0; i < 4; ++i) {
    text += i <= octet.size() ? Base64Map[(bits >> (18 - 6 * i)) & 63] : '=';
  }
}

uint32_t CharTo6Bit(char c) {
  const size_t value = Base64Map.find(c);
  if (value == std::string_view::npos) ThrowBadFormat();
  return static_cast<uint32_t>(value);
}

// Two to four characters, without their padding, become one to three bytes.
void CharsToOctet(std::string_view chars, std::string& bytes) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits = (bits << 6) | (i < chars.size() ? CharTo6Bit(chars[i]) : 0);
  for (size_t i = 1; i < chars.size(); ++i) bytes += LowBits<char>(bits >> (24 - 8 * i));
}

}  // namespace

std::string BinToBase64(std::string_view bytes, int32_t max_line_length) {
  const size_t groups = (bytes.size() + 2) / 3;
  const auto groups_per_line = static_cast<size_t>(std::max(max_line_length / 4, 0));
  const size_t lines = groups_per_line > 0 ? groups / groups_per_line : 0;

  std::string text;
  text.reserve(CheckedAdd(CheckedMul(groups, 4), lines * kCrLf.size()));
  for (size_t group = 0; group < groups; ++group) {
    OctetToChars(bytes.substr(group * 3, 3), text);
    if (groups_per_line > 0 && (group + 1) % groups_per_line == 0) text += kCrLf;
  }
  return text;
}

std::string Base64ToBin(std::string_view text) {
  std::string chars(text);
  std::erase_if(chars, IsBlank);
  if (chars.size() % 4 != 0) ThrowBadFormat();
  for (int padding = 0; padding < 2 && chars.ends_with('='); ++padding) chars.pop_back();

  std::string bytes;
  bytes.reserve(chars.size() / 4 * 3 + 2);
  for (size_t at = 0; at < chars.size(); at += 4) {
    CharsToOctet(std::string_view(chars).substr(at, 4), bytes);
  }
  return bytes;
}

}  // namespace quib
