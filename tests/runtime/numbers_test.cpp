#include <limits>

#include "runtime/checked.h"
#include "runtime/date_time.h"
#include "runtime/number_text.h"
#include "tests/support/support.h"

namespace quib {
namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(Checked, RaisesAtTheEdgeAndNotBefore) {
  EXPECT_EQ(Narrow<uint16_t>(65535), 65535);
  EXPECT_THROW(Narrow<uint16_t>(65536), RangeError);
  EXPECT_THROW(Narrow<uint32_t>(-1), RangeError);
  EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
  EXPECT_THROW(CheckedAdd(kMax, 1), OverflowError);
  EXPECT_THROW(CheckedMul(kMax / 999, 1000), OverflowError);
  EXPECT_THROW(CheckedAbs(kMin), OverflowError);
  EXPECT_THROW(CheckedDiv(kMin, -1), OverflowError);
  EXPECT_THROW(CheckedDiv(1, 0), DivisionByZeroError);
  EXPECT_EQ(Magnitude(kMin), uint64_t{1} << 63);
}

TEST(NumberText, AnIntegerIsDecimalAndTakesTheWholeText) {
  EXPECT_EQ(StrToInt64("  +0042"), 42);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), kMin);
  for (const char* text : {"", "-", "+-1", "12a", "1 ", "0x10", "1.0", "9223372036854775808"}) {
    EXPECT_THROW(StrToInt64(text), ConversionError) << text;
  }
  EXPECT_THROW(StrToInt("2147483648"), ConversionError);
  EXPECT_EQ(HexToInt("FFFFffff"), -1);
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(NumberText, AFloatTakesItsShortestForm) {
  const std::pair<double, std::string_view> cases[] = {
      {0, "0"},
      {-1.5, "-1,5"},
      {0.1 + 0.2, "0,3"},
      {1e-5, "0,00001"},
      {1.25e-7, "1,25E-7"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {1.0 / 3, "0,333333333333333"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value, ','), text);
  EXPECT_EQ(StrToFloat(" 1,25E2 ", ','), 125);
  for (const char* text : {"", "1.5", "inf", "1e999", "1,5x"}) {
    EXPECT_THROW(StrToFloat(text, ','), ConversionError) << text;
  }
  EXPECT_EQ(CurrencyToStr({-1}, '.'), "-0.0001");
  EXPECT_EQ(CurrencyToStr({120000}, '.'), "12");
}

TEST(DateTime, CountsDaysFromTheEndOf1899) {
  const auto fields = [](double days) {
    const CalendarTime t = DecodeDateTime({days});
    return std::vector{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
  };
  EXPECT_EQ(EncodeDateTime({2000, 1, 1, 12, 0, 0, 0}).days, 36526.5);
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}).days, -1.25);
  EXPECT_THAT(fields(-1.25), testing::ElementsAre(1899, 12, 29, 6, 0, 0, 0));
  EXPECT_THAT(fields(36526.9999999999), testing::ElementsAre(2000, 1, 2, 0, 0, 0, 0));
  EXPECT_THROW(EncodeDate(2023, 2, 29), ConversionError);
  EXPECT_THROW(EncodeDate(2023, 257, 1), ConversionError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), ConversionError);
  EXPECT_THROW(DecodeDateTime({1e300}), ConversionError);
}

}  // namespace
}  // namespace quib
