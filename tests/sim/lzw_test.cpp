#include "sim/card_server/lzw.h"

#include <random>

#include "tests/support/support.h"

namespace quib::test {
namespace {

using sim::lzw::Pack;
using sim::lzw::Unpack;

TEST(ServerLzw, MatchesKnownStreams) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"A", "41 00 02"},
      {"abababab", "61 C4 0C 2C 28 06 20"},
      {"aaaaaaa", "61 06 12 0C 03 10"},  // Uses two codes while they are being defined.
  };
  for (const auto& [plain, packed] : cases) {
    EXPECT_EQ(ToHex(Pack(plain)), packed);
    EXPECT_EQ(Unpack(Hex(packed)), plain);
  }
}

TEST(ServerLzw, WidensForCode511AndNotFor510) {
  std::string bytes;  // 256 codes in 288 bytes; the pair that starts at n gets the code 259 + n.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(ToHex(Pack(bytes + "\xFB\xFC").substr(288)), "FE 01 02");
  EXPECT_EQ(ToHex(Pack(bytes + "\xFC\xFD").substr(288)), "01 FF 03 08");
}

TEST(ServerLzw, SurvivesFullTables) {
  std::minstd_rand random(1);
  std::string bytes(100'000, '\0');
  for (char& c : bytes) c = static_cast<char>('a' + random() % 7);
  EXPECT_TRUE(Unpack(Pack(bytes)) == bytes);
}

TEST(ServerLzw, RefusesDamage) {
  for (const char* packed : {"41", "41 00", "41 00 02 00", "03 01 02", "41 08 02 04"}) {
    EXPECT_EQ(Unpack(Hex(packed)), std::nullopt) << packed;
  }
}

}  // namespace
}  // namespace quib::test
