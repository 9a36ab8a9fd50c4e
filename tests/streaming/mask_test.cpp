/*
 * Checks which properties come out when a TClient is written under a textual mask. Write, from the
 * fixture, returns the selected names and the data as separate parts of a listing. ParseMask and
 * GetSubMask are also called directly, to see what reaches a nested object.
 */
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using Masks = StreamingTest;

struct TClient : TPersistent {
  int32_t Code = 0;
  // St is a prefix of Street, yet ST* selects Street alone: the star stands for at least one
  // character.
  int32_t St = 0;
  int32_t Street = 0;
  TPoint A;
  TPoint B;
  TGuests Items;
  QUIB_STREAMABLE(TClient, TPersistent, QUIB_FIELD(Code), QUIB_FIELD(St), QUIB_FIELD(Street),
                  QUIB_FIELD(A), QUIB_FIELD(B), QUIB_FIELD(Items))
};

TEST_F(Masks, SelectProperties) {
  constexpr const char* kAll = "Code St Street A.X A.Y B.X B.Y Items Hall /2 Name Age /2 ";
  const std::pair<const char*, std::string> cases[] = {
      {"*", kAll},
      {"!", kAll},
      {"", ""},
      {" code , S t,,", "Code St "},
      {"'Code'", "Code "},
      {"!CODE,A,B,ITEMS", "St Street "},
      {"ST*", "Street "},
      {"tclient:code,TOther:St", "Code "},
      {"TCLIENT:S*", "St Street "},
      {"A", "A.X A.Y "},
      {"A.Y", "A.Y "},
      {"A.X,B.Y", "A.X B.Y "},  // One class under two masks.
      {"A.X,A.(Y)", "A.X A.Y "},
      {"A.(X,Y),CODE", "Code A.X A.Y "},
      {"A.(!X)", "A.Y "},
      {"A.(*)", "A.X A.Y "},
      {"A.TPOINT(X)", "A.X "},
      {"A.TOTHER(*)", "A.X A.Y "},
      {"ITEMS.{AGE}", "Items /2 Age /2 "},
      {"ITEMS.ITEMS.AGE", "Items /2 Age /2 "},
      {"ITEMS.(HALL,{!AGE})", "Items Hall /2 Name /2 "},
      {"ITEMS.(HALL)", "Items Hall /2 /2 "},
  };
  TClient client;
  client.Items.Add(1, "Ann");
  for (const auto& [mask, names] : cases) {
    EXPECT_EQ(Write(client, mask).structure, "TClient " + names + "/1") << mask;
  }
  // The guest leaves no bytes: 0E opens the collection, 06 00 is the empty Hall and the last 00
  // ends the items.
  EXPECT_EQ(Write(client, "ITEMS.(HALL)").data, "0E 06 00 00");
}

TEST_F(Masks, AClassNameIsCarriedAlong) {
  const tMask sub = ParseMask("a.TPoint(*)").value().GetSubMask("A").value();
  EXPECT_EQ(sub.FilterClassName, "TPOINT");
  EXPECT_TRUE(sub.AnyMask);
  // Without a class name, (*) restricts nothing, so there is no sub-mask to hand down.
  EXPECT_FALSE(ParseMask("A.(*)").value().GetSubMask("A").has_value());
}

TEST_F(Masks, AMalformedEntryFailsOnceItIsUsed) {
  TClient client;
  const std::pair<const char*, std::string> cases[] = {
      {"A.", "A."}, {"A.(X", "A.(X"}, {"A.T(X", "A.T(X"}, {"ITEMS.{AGE", "{AGE"}};
  for (const auto& c : cases) {
    EXPECT_THAT(
        ErrorsOf([&] { Write(client, c.first); }),
        testing::ElementsAre("336: Illegal select string " + c.second, testing::StartsWith("323")));
  }
  // TClient has no Other, so the malformed entry is never used and does no harm. An unclosed
  // quote, below, fails regardless.
  EXPECT_EQ(Write(client, "CODE,OTHER.").structure, "TClient Code /1");
  EXPECT_THROW(Write(client, "'CODE"), ConversionError);
}

}  // namespace
}  // namespace quib::test
