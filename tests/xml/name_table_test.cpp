/*
 * Checks that a name table gives out IDs in order after the five built-in names, and that names
 * and IDs stay the same as it grows.
 */
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

TEST(XmlNameTable, BeginsWithTheBuiltInNames) {
  const IXmlNameTable names = MakeRef<TXmlNameTable>();
  EXPECT_EQ(names->GetID("", false), -1);
  EXPECT_EQ(names->GetID("#cdata-section", false), 1);
  EXPECT_EQ(names->GetName(4), "xml");
  EXPECT_EQ(names->GetName(-1), "");
  EXPECT_THROW(names->GetName(5), RangeError);
}

TEST(XmlNameTable, TolerantLookupVariesOnlyTheFirstLetter) {
  const IXmlNameTable names = MakeRef<TXmlNameTable>();
  EXPECT_EQ(names->GetID("order", false), 5);
  // An exact match wins, then one that differs in the case of the first letter; otherwise the name
  // is added.
  EXPECT_EQ(names->GetID("Order", true), 5);
  EXPECT_EQ(names->GetID("ORDER", true), 6);
  EXPECT_EQ(names->GetID("oRDER", true), 6);
  EXPECT_EQ(names->GetName(6), "ORDER");
  EXPECT_EQ(names->GetID("Order", false), 7);
  EXPECT_EQ(names->GetID("Order", true), 7);
  // Letters outside ASCII get no such tolerance.
  EXPECT_NE(names->GetID("\xE0", true), names->GetID("\xC0", true));
}

TEST(XmlNameTable, NamesAndIdsOutlastGrowth) {
  const IXmlNameTable names = MakeRef<TXmlNameTable>();
  const std::string_view early = names->GetName(names->GetID("early", false));
  for (int round = 0; round < 2; ++round) {
    // The five built-in names and "early" take the IDs 0 to 5, so n0 gets 6; the second round must
    // find the same IDs again.
    for (int n = 0; n < 5000; ++n) ASSERT_EQ(names->GetID("n" + std::to_string(n), true), n + 6);
  }
  // The view was taken before the growth, so stored names must not move.
  EXPECT_EQ(early, "early");
}

}  // namespace
}  // namespace quib::test
