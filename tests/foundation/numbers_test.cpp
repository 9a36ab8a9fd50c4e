/*
 * Checks the foundation's arithmetic and text helpers against tables of expected results: rounding
 * of quotients, decimal numbers held as an integer plus a digit count, money texts, and string
 * filling and cutting. Most tables name an operation or a rule beside the result it must give, and
 * one loop runs the cases. Number turns a literal into a TNumeric, and InLocale turns an expected
 * literal into what the current locale prints, so the tables stay readable on a machine with other
 * separators. The random rounding rule draws on the global NumRandSeed, which its test sets first.
 */
#include <limits>

#include "foundation/money_text.h"
#include "foundation/numeric.h"
#include "foundation/text_routines.h"
#include "platform/locale.h"
#include "runtime/exceptions.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Thrown;
using testing::ElementsAre;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The expected texts are written with a point and commas.
std::string InLocale(std::string text) {
  for (char& c : text) {
    // Both replacements happen in one pass. Where a locale swaps the two separators, replacing
    // points first and commas afterwards would turn the new commas back.
    c = c == '.' ? platform::DecimalSeparator() : c == ',' ? platform::ThousandSeparator() : c;
  }
  return text;
}

// The point is erased first, so the length left behind its old place is the number of decimals:
// "1.25" becomes "125" with the point at 1, and 3 - 1 gives 2 digits and the value 125. A text
// without a point gets 0 digits.
TNumeric Number(std::string text, TRoundRule rule = rrMath) {
  const size_t point = text.find('.');
  if (point != text.npos) text.erase(point, 1);
  TNumeric number(static_cast<uint8_t>(point == text.npos ? 0 : text.size() - point), rule);
  number.SetValue(std::stoll(text));
  return number;
}

// The halves are 3.5, 2.5, 1.5 and 0.5, the thirds 1, 4/3 and 5/3. The bank rule goes to the even
// neighbour, so 3.5 gives 4 but 2.5 gives 2. A rule with no name, 9 here, must act like
// rrHalfDown.
TEST(Rounding, EachRuleTakesHalvesAndThirdsItsOwnWay) {
  const struct {
    TRoundRule rule;
    std::array<int64_t, 4> halves;  // Of 7, 5, 3 and 1.
    std::array<int64_t, 3> thirds;  // Of 3, 4 and 5.
  } cases[] = {
      {rrMath, {4, 3, 2, 1}, {1, 1, 2}},    {rrHalfDown, {3, 2, 1, 0}, {1, 1, 2}},
      {rrBank, {4, 2, 2, 0}, {1, 1, 2}},    {rrAllUp, {4, 3, 2, 1}, {1, 2, 2}},
      {rrAllDown, {3, 2, 1, 0}, {1, 1, 1}}, {TRoundRule{9}, {3, 2, 1, 0}, {1, 1, 2}},
  };
  for (const auto& c : cases) {
    for (const int64_t a : {1, -1}) {
      for (const int64_t b : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "rule " << +c.rule << ", signs " << a << ' ' << b);
        const auto round = [&](int value, int by) {
          // Multiplying by both signs again folds the four sign combinations onto one expected
          // row. It holds only if rounding works on the magnitude: under rrMath -5 / 2 must give
          // -3, so "up" means away from zero.
          return a * b * ARound(a * value, b * by, c.rule);
        };
        EXPECT_EQ(c.halves, (std::array{round(7, 2), round(5, 2), round(3, 2), round(1, 2)}));
        EXPECT_EQ(c.thirds, (std::array{round(3, 3), round(4, 3), round(5, 3)}));
      }
    }
  }
}

// Resetting the seed makes the eight ties reproducible whatever ran before. If the call without a
// tie also moved the generator, the expected sequence would shift.
TEST(Rounding, RandomHalvesGoTheSameWayAfterEveryLoad) {
  NumRandSeed = 0;
  std::vector<int64_t> halves;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ARound(2, 3, rrHalfRandom), 1);  // No tie, so no step of the generator.
    halves.push_back(ARound(1, 2, rrHalfRandom));
  }
  EXPECT_THAT(halves, ElementsAre(0, 0, 1, 0, 0, 1, 0, 0));
}

// Here a method that doubles the remainder or negates an operand would leave the 64-bit range.
// kMin / 2 over kMin is exactly one half, so the rule decides between 1 and 0, while kMin / -1
// would be 2^63, one more than kMax.
TEST(Rounding, HoldsAtTheEndsOfTheRange) {
  EXPECT_EQ(ARound(kMax - 1, kMax, rrMath), 1);
  EXPECT_EQ(ARound(kMax, kMin, rrHalfDown), -1);
  EXPECT_EQ(ARound(kMin / 2, kMin, rrMath), 1);
  EXPECT_EQ(ARound(kMin / 2, kMin, rrHalfDown), 0);
  EXPECT_THROW(ARound(kMin, -1, rrMath), OverflowError);
  EXPECT_THROW(ARound(1, 0, rrMath), DivisionByZeroError);

  // Bits are counted on the magnitude: 10 is 1010 in binary, hence 4. The magnitude of kMin does
  // not fit, so it raises.
  EXPECT_THAT((std::array{BitsUsed(0), BitsUsed(-10), BitsUsed(kMax)}), ElementsAre(0, 4, 63));
  EXPECT_THROW(BitsUsed(kMin), OverflowError);
  // The estimate goes by bits and errs towards caution: 59 + 4 bits stay within 63, 60 + 4 do not,
  // although 2^59 * 10 is about 5.8e18 and would still fit.
  EXPECT_FALSE(MayOverflow((int64_t{1} << 59) - 1, 10));
  EXPECT_TRUE(MayOverflow(int64_t{1} << 59, 10));

  const TNumeric whole(0, rrMath);
  EXPECT_THROW(whole.ToDec(1, 19), OverflowError);
  // Cut to eight bits, 256 would pass for 0 digits, so the range has to be checked on the full
  // integer.
  EXPECT_THROW(whole.ToDec(1, 256), OverflowError);
  EXPECT_THROW(whole.ToDec(1, -300), OverflowError);
}

using Operation = void (TNumeric::*)(const TNumeric&);

// The left number keeps its digit count and rule, whatever the operand has: 1.50 * 2.25 is 3.375,
// which gives 3.38 under rrMath, and the negative product gives -3.37 under rrAllDown.
// DivNumMaxPrecision is the exception, as it may change the digits: 1 / 3 starts with none and
// ends with 18.
TEST(Numeric, ResultsTakeTheNumbersOwnDigitsAndRule) {
  const struct {
    TNumeric number;
    Operation operation;
    const char* operand;
    const char* result;
  } cases[] = {
      {Number("9.99"), &TNumeric::Let, "1.235", "1.24"},
      {Number("9.99", rrBank), &TNumeric::Let, "1.225", "1.22"},
      {Number("9.99"), &TNumeric::Let, "-7", "-7.00"},
      {Number("1.00"), &TNumeric::AddNum, "-1.045", "-0.05"},
      {Number("1.00"), &TNumeric::SubNum, "1.0", "0.00"},
      {Number("1.50"), &TNumeric::MulNum, "2.25", "3.38"},
      {Number("1.50", rrAllDown), &TNumeric::MulNum, "-2.25", "-3.37"},
      {Number("1234567890.12"), &TNumeric::MulNum, "1.2345678901234", "1524157887.51"},
      {Number("1000000000.00"), &TNumeric::MulNum, "1.2345678901234", "1234567890.12"},
      {Number("1.00"), &TNumeric::DivNum, "3", "0.33"},
      {Number("1.00"), &TNumeric::DivNum, "3.000000000000000001", "0.00"},
      {Number("2.00"), &TNumeric::DivNum, "-3.000", "-0.67"},
      {Number("1"), &TNumeric::DivNum, "3", "0"},
      {Number("0.00"), &TNumeric::DivNum, "3", "0.00"},
      {Number("50.00"), &TNumeric::DivNum, "200", "0.25"},
      {Number("1"), &TNumeric::DivNumMaxPrecision, "3", "0.333333333333333333"},
      {Number("900000000000000000"), &TNumeric::DivNumMaxPrecision, "0.3", "3000000000000000000"},
  };
  // The case is copied because the operations change the number in place. Comparing texts rather
  // than values checks the digit count too, as in "-7.00".
  for (auto c : cases) {
    (c.number.*c.operation)(Number(c.operand));
    EXPECT_EQ(c.number.GetAsString(), InLocale(c.result));
  }
}

// The operations must work out the whole result before storing it. Let fails here because 10^17 at
// two digits needs 10^19, above the limit of about 9.2 * 10^18. Its message names MulNum, a text
// that several operations share.
TEST(Numeric, AFailureLeavesTheNumberAsItWas) {
  const struct {
    const char* number;
    Operation operation;
    const char* operand;
    const char* message;  // Null for an integer overflow.
  } cases[] = {
      {"9223372036854775807", &TNumeric::AddNum, "1", nullptr},
      {"-9223372036854775807", &TNumeric::SubNum, "2", nullptr},
      {"1.00", &TNumeric::Let, "100000000000000000", "MulNum: Int64 overflow"},
      {"4294967296", &TNumeric::MulNum, "1073741823.5", "MulNum: Int64 overflow"},
      {"1.00", &TNumeric::DivNum, "0.0", "Division by zero"},
      {"90000000000000000.0", &TNumeric::DivNumMaxPrecision, "0.001", "MulNum: Int64 overflow"},
  };
  for (const auto& c : cases) {
    TNumeric number = Number(c.number);
    const ExceptionDescription raised = Thrown([&] { (number.*c.operation)(Number(c.operand)); });
    EXPECT_EQ(raised.class_name, c.message ? "eNumericException" : "OverflowError") << c.number;
    if (c.message) {
      EXPECT_EQ(raised.message, c.message);
    }
    EXPECT_EQ(number.GetAsString(), InLocale(c.number));
  }
}

// Passing the number to itself would go wrong if a method changed its own fields before it had
// finished reading the operand. The bank rule takes 1.250 to 1.2 at one digit, and 1.2 * 1.2 =
// 1.44 then becomes 1.4.
TEST(Numeric, KeepsItsValueWhenGivenItselfOrOtherDigits) {
  TNumeric number = Number("1.25", rrBank);
  number.Let(number);
  number.SetDecimal(3);
  EXPECT_EQ(number.Value(), 1250);
  number.SetDecimal(1);
  EXPECT_EQ(number.Value(), 12);
  number.MulNum(number);
  EXPECT_EQ(number.Value(), 14);
}

// Amounts are in hundredths. The rule may drop trailing zeros but not other digits: rr1Ruble
// shortens -1200 to "-12" and keeps 1205 as "12.05". With three digits nothing is dropped, even
// under rr10Cents. No separator may follow the minus sign directly, so -123 stays as it is.
TEST(MoneyText, TheRuleDecidesWhichZerosAreShown) {
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {MoneyToStr(123456, rr1Cent, false), "1234.56"},
      {MoneyToStr(100000000, rr5Cents, true), "1,000,000.00"},
      {MoneyToStr(-123456789, rr1Cent, true), "-1,234,567.89"},
      {MoneyToStr(-5, rr1Cent, false), "-0.05"},
      {MoneyToStr(1250, rr10Cents, false), "12.5"},
      {MoneyToStr(1200, rr50Cents, false), "12.0"},
      {MoneyToStr(-1200, rr1Ruble, false), "-12"},
      {MoneyToStr(1205, rr1Ruble, false), "12.05"},
      {MoneyToStr(1250, rr1000Rubles, false), "12.5"},
      {MoneyToStr(0, rr1Ruble, false), "0"},
      {MoneyToStr(kMin, rr1Cent, false), "-92233720368547758.08"},
      {Int64ToString(12300, 3, false, rr10Cents), "12.300"},
      {IntToString(-123, true), "-123"},
      {IntToString(-123456, true), "-123,456"},
      {IntToString(123456, false), "123456"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, InLocale(c.expected));
}

// 10^19 exceeds the 64-bit range, so the table ends at 18. A negative power gives 0 instead of
// raising, while a negative digit count in Int64ToString surfaces as a division by zero.
TEST(MoneyText, PowersOfTenEndAtEighteen) {
  EXPECT_EQ(DecPower(-1), 0);
  EXPECT_EQ(DecPower(18), 1'000'000'000'000'000'000);
  EXPECT_THROW(DecPower(19), OverflowError);
  EXPECT_THROW(Int64ToString(1, -1, false, rr1Cent), DivisionByZeroError);
}

// The filler is added whole until the length is reached, so the result may be longer than asked:
// "7" grows to "ab7" and then "abab7" for a length of 4. An empty filler could never reach the
// length, hence the assertion.
TEST(TextRoutines, FillWithWholeElementsAndCutBehindTheFirstMarker) {
  EXPECT_EQ(StrAddLeft("7", "ab", 4), "abab7");
  EXPECT_EQ(StrAddRight("7", "0", 3), "700");
  EXPECT_EQ(StrAddRight("7", "0", -1), "7");
  EXPECT_THROW(StrAddRight("7", "", 2), AssertionError);

  EXPECT_EQ(GetStrAfter("::", "a::b::c"), "b::c");
  EXPECT_EQ(GetStrAfter("x", "abc"), "");
  EXPECT_EQ(GetStrAfter("", "abc"), "");
}

}  // namespace
}  // namespace quib
