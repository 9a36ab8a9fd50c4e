#include "foundation/lzw.h"

#include <map>
#include <random>

#include "foundation/string_stream.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Hex;
using test::ToHex;
using Codes = std::vector<int>;

constexpr int kEnd = 256;
constexpr int kWiden = 257;
constexpr int kClear = 258;

// Lays the codes out bit by bit, at the widths that the control codes among them call for.
std::string BitString(const Codes& codes) {
  std::string bytes;
  int width = 9;
  int at = 0;
  for (const int code : codes) {
    for (int bit = 0; bit < width; ++bit, ++at) {
      if (at % 8 == 0) bytes += '\0';
      bytes.back() = static_cast<char>(bytes.back() | (code >> bit & 1) << at % 8);
    }
    width = code == kClear ? 9 : width + (code == kWiden);
  }
  return bytes;
}

// The algorithm at its plainest, with whole strings in a map.
Codes TextbookCodes(std::string_view input) {
  Codes codes;
  std::map<std::string_view, int> known;
  int width = 9;
  while (!input.empty()) {
    size_t length = 1;
    while (length < input.size() && known.contains(input.substr(0, length + 1))) ++length;
    const int code = length == 1 ? static_cast<uint8_t>(input[0]) : known[input.substr(0, length)];
    for (; width < 12 && code >= (1 << width) - 1; ++width) codes.push_back(kWiden);
    codes.push_back(code);
    if (length == input.size()) {
      codes.push_back(kEnd);
    } else if (known.size() < 3837) {
      known.emplace(input.substr(0, length + 1), 259 + known.size());
    } else {
      codes.push_back(kClear);
      known.clear();
      width = 9;
    }
    input.remove_prefix(length);
  }
  return codes;
}

// No two neighbours come twice, so each byte is its own code and the pair at n gets 259 + n.
std::string WithoutRepeatedPairs(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i % 256 * (i / 256 * 2 + 1));
  return bytes;
}

Codes Literals(std::string_view bytes, const Codes& then = {}) {
  Codes codes;
  for (const char byte : bytes) codes.push_back(static_cast<uint8_t>(byte));
  codes.insert(codes.end(), then.begin(), then.end());
  return codes;
}

void ExpectBothWays(const std::string& plain, const std::string& packed) {
  EXPECT_TRUE(Pack(plain) == packed) << plain.size() << " bytes: " << ToHex(plain.substr(0, 16));
  const Unpacked unpacked = UnPack(packed);
  EXPECT_EQ(unpacked.result, cOk);
  EXPECT_TRUE(unpacked.bytes == plain) << plain.size() << " bytes: " << ToHex(plain.substr(0, 16));
  EXPECT_EQ(unpacked.used, packed.size());
}

TEST(Lzw, ShortInputsMatchByteForByte) {
  ExpectBothWays("", "");
  ExpectBothWays("A", Hex("41 00 02"));
  ExpectBothWays("abababab", Hex("61 c4 0c 2c 28 06 20"));
  ExpectBothWays("aaaaaaa", BitString({97, 259, 260, 97, kEnd}));
  ExpectBothWays("abcdefg", Hex("61 c4 8c 21 53 c6 cc 19 80"));  // Ends on a byte boundary.
}

TEST(Lzw, WidensOnlyForACodeThatNeedsIt) {
  const std::string start = WithoutRepeatedPairs(2000);
  const std::vector<Codes> endings = {{510},
                                      {kWiden, 511},
                                      {kWiden, 1022},
                                      {kWiden, kWiden, 1023},
                                      {kWiden, kWiden, 2046},
                                      {kWiden, kWiden, kWiden, 2047}};
  for (Codes ending : endings) {
    const std::string pair = start.substr(static_cast<size_t>(ending.back() - 259), 2);
    ending.push_back(kEnd);
    ExpectBothWays(start + pair, BitString(Literals(start, ending)));
  }
}

TEST(Lzw, ClearsWhenAStringFindsTheTableFull) {
  const std::string start = WithoutRepeatedPairs(3838);
  ExpectBothWays(start, BitString(Literals(start, {kEnd})));
  ExpectBothWays(start + "zzz", BitString(Literals(start, {kClear, 'z', 259, kEnd})));
  ExpectBothWays(start + start.substr(3836, 2),
                 BitString(Literals(start, {kClear, static_cast<uint8_t>(start[3836]),
                                            static_cast<uint8_t>(start[3837]), kEnd})));
}

TEST(Lzw, LongInputsMatchTheTextbook) {
  std::minstd_rand random;
  for (const unsigned alphabet : {1U, 2U, 7U, 256U}) {
    std::string plain(70000, '\0');
    for (char& byte : plain) byte = static_cast<char>(random() % alphabet);
    const Codes codes = TextbookCodes(plain);
    EXPECT_THAT(codes, testing::Contains(alphabet == 1 ? kWiden : kClear));
    ExpectBothWays(plain, BitString(codes));
  }
}

TEST(Lzw, UnpacksTheLongestStringsAndGoesOnWithAFullTable) {
  Codes codes = {'a', kWiden, kWiden, kWiden};
  for (int code = 259; code <= 4095; ++code) codes.push_back(code);
  codes.insert(codes.end(), {4095, 'b', 4095, kEnd});
  const Unpacked unpacked = UnPack(BitString(codes));
  EXPECT_EQ(unpacked.result, cOk);
  EXPECT_TRUE(unpacked.bytes ==
              std::string(3838 * 3839 / 2 + 3838, 'a') + 'b' + std::string(3838, 'a'));
}

TEST(Lzw, DamageKeepsWhatCameBeforeAndInventsNothing) {
  const struct {
    std::string packed;
    const char* kept;
  } cases[] = {
      {Hex("41"), ""},
      {Hex("61 c4 0c 2c"), "abab"},
      {BitString({'a', 'b', 261, kEnd}), "ab"},
      {BitString({259, kEnd}), ""},
      {BitString({kEnd, kEnd}), ""},
      {BitString({kWiden, 'a', kEnd}), ""},
      {BitString({'a', 'b', kClear, 259, kEnd}), "ab"},
      {BitString({'a', 'b', 'c', kClear, 'd', 260, kEnd}), "abcd"},
      {BitString({'a', kWiden, kWiden, kWiden, 'b', kWiden, 'c', kEnd}), "ab"},
  };
  for (const auto& c : cases) {
    const Unpacked unpacked = UnPack(c.packed);
    EXPECT_EQ(unpacked.result, cErrFormat) << ToHex(c.packed);
    EXPECT_EQ(unpacked.bytes, c.kept) << ToHex(c.packed);
  }
}

// Reads one byte at a time, and takes no more than it has room for.
class NarrowStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;

  size_t Read(void* buffer, size_t) override { return TMemoryStream::Read(buffer, 1); }
  size_t Write(const void* buffer, size_t count) override {
    return TMemoryStream::Write(buffer, std::min(count, room - View().size()));
  }

  size_t room = 2;
};

TEST(Lzw, WorksFromThePositionsOfItsStreamsAndStopsBehindTheEndCode) {
  NarrowStream plain("-abababab");
  plain.SetPosition(1);
  tStringStream packed;
  packed.WriteBytes("<");
  EXPECT_EQ(Pack(plain, packed), cOk);
  packed.WriteBytes("> and more");

  NarrowStream trickle(packed.DataString());
  for (TStream* sour : std::initializer_list<TStream*>{&packed, &trickle}) {
    sour->SetPosition(1);
    tStringStream unpacked;
    unpacked.WriteBytes("+");
    EXPECT_EQ(UnPack(*sour, unpacked), cOk);
    EXPECT_EQ(unpacked.DataString(), "+abababab");
    EXPECT_EQ(sour->Position(), 8);
  }
}

TEST(Lzw, TheBitRoutinesLayCodesOutLowestBitFirst) {
  const std::vector<int32_t> codes = {97, 98, 259, 261, 98, kEnd};
  tStringStream packed;
  uint8_t cache = 0;
  uint8_t fill = 0;
  for (const int32_t code : codes) EXPECT_EQ(WriteBits(packed, 9, code, cache, fill), cOk);
  EXPECT_EQ(fill, 6);
  EXPECT_EQ(WriteBits(packed, 8 - fill, 0, cache, fill), cOk);
  EXPECT_EQ(packed.DataString(), Hex("61 c4 0c 2c 28 06 20"));

  packed.SetPosition(0);
  std::vector<int32_t> read(codes.size());
  for (int32_t& code : read) EXPECT_TRUE(ReadBits(packed, 9, code, cache, fill));
  EXPECT_EQ(read, codes);
  int32_t pending = -1;
  EXPECT_TRUE(ReadBits(packed, 2, pending, cache, fill));  // From the cache alone.
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(fill, 0);
  EXPECT_EQ(packed.Position(), 7);
  EXPECT_FALSE(ReadBits(packed, 9, pending, cache, fill));
  EXPECT_THROW(static_cast<void>(ReadBits(packed, 25, pending, cache, fill)), AssertionError);
}

TEST(Lzw, AFullDestinationIsAWriteError) {
  for (const std::string& plain : {std::string("abc"), WithoutRepeatedPairs(20000)}) {
    const std::string packed = Pack(plain);
    tStringStream to_pack(plain);
    tStringStream to_unpack(packed);
    NarrowStream packed_part;
    NarrowStream plain_part;
    EXPECT_EQ(Pack(to_pack, packed_part), cErrWrite);
    EXPECT_EQ(packed_part.View(), packed.substr(0, 2));
    EXPECT_EQ(UnPack(to_unpack, plain_part), cErrWrite);
    EXPECT_EQ(plain_part.View(), plain.substr(0, 2));
  }

  NarrowStream one_byte;
  one_byte.room = 1;
  uint8_t cache = 0;
  uint8_t fill = 0;
  EXPECT_EQ(WriteBits(one_byte, 12, 0xABC, cache, fill), cOk);
  EXPECT_EQ(WriteBits(one_byte, 12, 0xDEF, cache, fill), cErrWrite);
  EXPECT_EQ(one_byte.View(), Hex("BC"));
}

}  // namespace
}  // namespace quib
