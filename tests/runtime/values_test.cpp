#include <cstring>

#include "platform/shared_memory.h"
#include "runtime/exceptions.h"
#include "runtime/format.h"
#include "runtime/var_rec.h"
#include "runtime/variant.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Hex;

TEST(Variant, ConvertsAndComparesAcrossTypes) {
  EXPECT_EQ(Variant(uint16_t{7}).Type(), VarType::kUInt16);
  EXPECT_EQ(Variant("text").Type(), VarType::kString);
  EXPECT_EQ(Variant(int8_t{-5}).ToText(), "-5");
  EXPECT_EQ(Variant(Currency{15000}).ToDouble(), 1.5);
  EXPECT_TRUE(Variant("TRUE").ToBool());
  EXPECT_FALSE(Variant("0").ToBool());
  EXPECT_THROW(Variant("maybe").ToBool(), ConversionError);

  EXPECT_TRUE(SameValue("05", 5));
  EXPECT_FALSE(SameValue("05", "5"));
  EXPECT_TRUE(SameValue(std::u16string(u"a"), "a"));
  EXPECT_FALSE(SameValue("9007199254740993", int64_t{9007199254740992}));
  EXPECT_FALSE(SameValue({}, 0));
  EXPECT_THROW(SameValue("x", 5), ConversionError);
}

TEST(Managed, AStringHasItsCountAndLengthInFrontAndAZeroBehind) {
  char* text = NewManagedString("ab");
  SetManagedLength(text, 3);
  EXPECT_EQ(std::string_view(text - 8, 12), Hex("01 00 00 00 | 03 00 00 00 | 61 62 00 | 00"));
  ReleaseManaged(text);
  EXPECT_EQ(text, nullptr);
}

TEST(Managed, ABorrowedStringIsCopiedAndNeverTouched) {
  const std::string before = Hex("FF FF FF FF | 02 00 00 00 | 61 62 00");
  std::string borrowed = before;
  char* text = borrowed.data() + 8;
  SetManagedLength(text, 1);
  EXPECT_EQ(ViewManagedString(text), "a");
  EXPECT_EQ(borrowed, before);
  ReleaseManaged(text);
}

TEST(VarRec, AVariantResultGivesItsTextAndIsFreedWhole) {
  char16_t* wide = platform::AllocateWideString(u"wide");
  VariantRecord variant{.type = VarType::kWideString};
  std::memcpy(&variant.value, &wide, sizeof wide);

  TArrayOfConst results;
  SetManagedLength(results.variable(), 1);
  TVarRec& record = *results.variable();
  record.kind = VarRecKind::kVariant;
  ReallocMem(record.pointer, sizeof variant);
  std::memcpy(record.pointer, &variant, sizeof variant);

  EXPECT_EQ(VarRecText(results[0]), "wide");
  EXPECT_THROW(results[1], RangeError);
}

TEST(Format, FillsEachDirectiveFromItsArgument) {
  EXPECT_EQ(Format("%s|%s|%s|%d|%.4d|100%%",
                   {"a%d", ShortString<2>("long"), 'c', int64_t{1} << 40, -7, "surplus"}),
            "a%d|lo|c|1099511627776|-0007|100%");
  for (const char* pattern : {"%s", "%d %d", "%q", "%"}) {
    EXPECT_THROW(Format(pattern, {1}), ConversionError) << pattern;
  }
}

}  // namespace
}  // namespace quib
