#include "platform/code_page.h"

#include "tests/support/support.h"

namespace quib::platform {
namespace {

using test::Hex;

TEST(CodePage, ConvertsBothWays) {
  const std::pair<uint32_t, std::string> cases[] = {
      {1251, Hex("C4 E0 21")}, {866, Hex("84 A0 21")}, {65001, Hex("D0 94 D0 B0 21")}};
  for (const auto& [code_page, bytes] : cases) {
    EXPECT_EQ(FromUtf16(u"Да!", code_page), bytes);
    EXPECT_TRUE(ToUtf16(bytes, code_page) == u"Да!");
  }
}

TEST(CodePage, SubstitutesWhatIsMissingAndRefusesAnUnknownPage) {
  EXPECT_EQ(FromUtf16(u"a中b", 1251), "a?b");
  EXPECT_THROW(FromUtf16(u"a", 12345), OsError);
}

}  // namespace
}  // namespace quib::platform
