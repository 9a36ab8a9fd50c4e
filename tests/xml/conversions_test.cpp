/*
 * Checks the conversions between values and XML text: Variants to text, dates from text, and
 * Base64 both ways. Each test walks a table of cases, and the date and Base64 tests then try texts
 * that must raise.
 */
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

TEST(XmlConversions, ValuesAsText) {
  const std::pair<Variant, std::string_view> cases[] = {
      {Variant(), ""},
      {Variant::Null{}, "{{null}}"},
      {false, "0"},
      {int8_t{-5}, "-5"},
      {uint32_t{4294967295}, "4294967295"},
      {0.25F, "0.25"},
      {Currency{-12500}, "-1.25"},
      {EncodeDateTime({987, 5, 1, 2, 3, 4, 999}), "0987-05-01T02:03:04"},
      {TDateTime{1e300}, "*** ERROR !!! ***"},
      {std::u16string(u"Яz"), "\x9Fz"},
      {"\xDF<", "\xDF<"},
      {Variant::ByteArray{'a', 'b', 'c'}, "YWJj"},
  };
  // The code page matters for the wide string, where Я becomes 9F; the byte string passes
  // unchanged, and its "<" is not escaped.
  for (const auto& [value, text] : cases) EXPECT_EQ(VarToXSTR(value, 866), text);
}

TEST(XmlConversions, DatesFromText) {
  // A time counts only after a T, a zone offset is dropped without shifting the hour, and a
  // missing date means 1899-12-30.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"2024-05-01T10:20:30", "2024-05-01T10:20:30"},
      {"2024-5-1", "2024-05-01T00:00:00"},
      {"2024-05-01 10:20:30", "2024-05-01T00:00:00"},
      {"2024-05-01T10:20:30+03:00", "2024-05-01T10:20:30"},
      {"1800-01-02T06:00:00", "1800-01-02T06:00:00"},
      {"T12:30", "1899-12-30T12:30:00"},
      {"", "1899-12-30T00:00:00"},
  };
  for (const auto& [text, read] : cases) EXPECT_EQ(DateTimeToXSTR(XSTRToDateTime(text)), read);
  EXPECT_EQ(DecodeDateTime(XSTRToDateTime("2024-05-01T10:20:30.25")).millisecond, 25);

  for (const char* text : {"12:30:00", "2023-02-29", "T24:00", "99999999999-01-01"}) {
    EXPECT_THROW(XSTRToDateTime(text), ConversionError) << text;
  }
  // One more than 16 bits can hold: a readable number, but out of range.
  EXPECT_THROW(XSTRToDateTime("65536-01-01"), RangeError);
}

TEST(XmlConversions, Base64BothWays) {
  // Line lengths are cut down to a multiple of four: 11 acts as 8, and 3 as 0, which means no
  // breaks. A full last line is followed by a break too.
  const std::tuple<std::string, int32_t, std::string_view> cases[] = {
      {"", 4, ""},
      {"a", 0, "YQ=="},
      {"ab", -8, "YWI="},
      {Hex("FB FF 00 80"), 3, "+/8AgA=="},
      {"abcdefg", 11, "YWJjZGVm\r\nZw=="},
      {"abcd", 4, "YWJj\r\nZA==\r\n"},
  };
  for (const auto& [bytes, line_length, text] : cases) {
    EXPECT_EQ(BinToBase64(bytes, line_length), text);
    EXPECT_EQ(Base64ToBin(text), bytes);
  }
  EXPECT_EQ(Base64ToBin("\tYW Jj"), "abc");
  for (const char* text : {"YWJ", "YWJjZ", "Y===", "====", "YQ==YWJj", "YW=j", "YW-j", "YW\xE0j"}) {
    EXPECT_EQ(Fault([&] { Base64ToBin(text); }), TreeFault("Bad Base64 format")) << text;
  }
}

}  // namespace
}  // namespace quib::test
