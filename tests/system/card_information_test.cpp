/*
 * Checks what the host gets when it asks about a card: a record from GetCardEventInfo, or a text
 * or image from GetCardAddInfo. Each test sets up cards or faults on the simulated server, makes
 * the call, and compares the result and the host's own memory. A lock is a result, 12, with its
 * reason in the record, while other failures raise and leave the host's memory as it was. Memory
 * is therefore filled beforehand, so that a stray write shows.
 */
#include <cstring>
#include <optional>
#include <string>

#include "sim/card_server/lzw.h"
#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;

class CardInformation : public SystemTest {
 protected:
  CardInformation() { Open(); }

  // What the host's string holds after a request that succeeds; it held "held".
  std::string AddInfo(int32_t kind, std::string_view card) {
    std::string text = "held";
    EXPECT_EQ(instance().GetCardAddInfo(kTill.ident, kind, card, text), 0);
    return text;
  }
};
QUIB_AT_EVERY_LEVEL(CardInformation);

// The host's record as bytes, so that a field written by mistake shows too.
TEST_P(CardInformation, FillsItsOwnFieldsOfTheRecordAndNoOthers) {
  // Negative numbers and one above 32 bits show the sign and width of each field. The 99s are
  // expected nowhere in the record.
  server().PutCard({.code = 7,
                    .holder = "Kim",
                    .need_man = 1,
                    .discount = -2,
                    .bonus = -3,
                    .max_sum = 0x100000001,
                    .amount = -4,
                    .max_disc = 5,
                    .sex = 1,
                    .unpay = 0x01020304,
                    .limit = 99,
                    .account = -6,
                    .dop_info = "VIP",
                    .sub_sums = {2, 3, 4, 5, 6, 7, 8},
                    .person_id = 99});
  // The filler is not zero, so a field that is wrongly cleared shows as well.
  std::string record(1210, '\x11');
  std::string expected = record;
  const auto put = [&](size_t offset, const std::string& bytes) {
    expected.replace(offset, bytes.size(), bytes);
  };
  put(20, Hex("FE FF FF FF | FD FF FF FF"));
  // A length byte, the text, and zeros up to 256 bytes: what follows the text is cleared too.
  put(48, "\3Kim" + std::string(252, '\0'));
  put(565, Hex("01 00 00 00 01 00 00 00 | FC FF FF FF FF FF FF FF | 05 00 00 00 00 00 00 00"));
  put(610, Hex("FA FF FF FF FF FF FF FF"));
  // The number 1 becomes the character '1'.
  put(622, Hex("31"));
  put(626, "\3VIP" + std::string(252, '\0'));
  put(882, Hex("04 03 02 01"));
  // Seven sums of eight bytes each, from offset 886 to 934, holding 2 to 8.
  for (size_t i = 0; i < 7; ++i) put(886 + 8 * i, static_cast<char>(i + 2) + std::string(7, '\0'));

  auto& info = *reinterpret_cast<tInterfaceEventInfo*>(record.data());
  EXPECT_EQ(instance().GetCardEventInfo(kTill.ident, "7", info), 0);
  EXPECT_EQ(ToHex(record), ToHex(expected));
}

TEST_P(CardInformation, TheQueryNamesTheStationByTheLowByteOfItsCode) {
  // 300 is 256 + 44, so the query carries unit 44.
  host().SetItem(kStations, {.ident = 6, .code = 300});
  for (const auto& [ident, unit] : {std::pair(5, 3), std::pair(6, 44), std::pair(999, 0)}) {
    tInterfaceEventInfo info{};
    EXPECT_EQ(instance().GetCardEventInfo(ident, "1001", info), 0);
    const CardQuery query = server().LastCardQuery();
    EXPECT_EQ(query.card_code, 1001);
    EXPECT_EQ(query.unit, unit);
    EXPECT_EQ(query.restaurant, 12);
  }
}

TEST_P(CardInformation, ALockIsAResultWithItsReason) {
  // The lock decides how the texts combine. 15 and 4 replace what was held with a text of their
  // own, and 4 drops the reason; 19 puts its text before the reason; 7 shows the reason alone. 20
  // without a reason leaves the held text, and 25 appends its reason to it. In the last case 13
  // characters of text and 242 of the reason fill the 255 that fit.
  const struct {
    uint8_t lock;
    std::string why;
    std::string held;
    std::string text;
  } cases[] = {{15, "", "held", "Card expired!"},
               {19, "Stolen", "held", "Card usage denied: Stolen"},
               {4, "Stolen", "", "Unsufficient access level"},
               {7, "Stolen", "held", "Stolen"},
               {20, "", "held", "held"},
               {25, "Stolen", "", "Stolen"},
               {25, "Stolen", "held", "held: Stolen"},
               {14, std::string(255, 'x'), "", "Seize card!: " + std::string(242, 'x')}};
  // A card that ends after its reason is refused all the same: its lock came.
  for (const bool cut_after_reason : {false, true}) {
    SCOPED_TRACE(cut_after_reason ? "cut short after its reason" : "whole");
    for (const auto& test : cases) {
      server().PutCard({.code = 7, .holder = "Kim", .lock = test.lock, .why_lock = test.why});
      // The code, "Kim", the lock and the reason.
      if (cut_after_reason) server().FailCall(1, Fault::CutShort(7 + test.why.size()));
      tInterfaceEventInfo info{};
      info.ServerErrorText = test.held;
      EXPECT_EQ(instance().GetCardEventInfo(kTill.ident, "7", info), 12);
      // The plus promotes the value to an int, so that a mismatch prints a number.
      EXPECT_EQ(+info.ServerError, test.lock);
      EXPECT_EQ(info.ServerErrorText.view(), test.text);
      // The answer did hold "Kim", but a locked card gives the host no holder.
      EXPECT_EQ(info.Holder.view(), "");
      EXPECT_TRUE(server().FaultsFired());
    }
  }
}

// A locked card's answer may end anywhere. Before its lock there is no card to tell of; after it,
// the host is told of the lock with as much of the reason as came, and nothing that did not.
TEST_P(CardInformation, ALockedCardCutShortIsToldWithWhatCameOfItsReason) {
  // The lock is the sixth byte, and the text of the reason starts after the seventh: of 10 bytes,
  // three are "Sto". Where no reason came, the separator is left out too.
  const struct {
    size_t kept;                      // Of the answer: the code, "Kim", the lock 19 and "Stolen".
    std::optional<std::string> text;  // None: it raises 3815.
  } cases[] = {{5, std::nullopt},
               {6, "Card usage denied"},
               {7, "Card usage denied"},
               {10, "Card usage denied: Sto"},
               {13, "Card usage denied: Stolen"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.kept);
    server().PutCard({.code = 7, .holder = "Kim", .lock = 19, .why_lock = "Stolen"});
    server().FailCall(1, Fault::CutShort(test.kept));
    tInterfaceEventInfo info{};
    if (!test.text) {
      EXPECT_EQ(Thrown([&] { instance().GetCardEventInfo(kTill.ident, "7", info); }).code, 3815);
    } else {
      EXPECT_EQ(instance().GetCardEventInfo(kTill.ident, "7", info), 12);
      EXPECT_EQ(+info.ServerError, 19);
      EXPECT_EQ(ToHex(std::string(info.ServerErrorText.view())), ToHex(*test.text));
    }
    EXPECT_TRUE(server().FaultsFired());
  }
}

TEST_P(CardInformation, EveryOtherFailureRaisesAndWritesNothing) {
  const tInterfaceEventInfo blank{};
  tInterfaceEventInfo info{};
  // All the failures share one record, so the single comparison below covers every one of them.
  const auto failure = [&](const char* card) {
    return Thrown([&] { instance().GetCardEventInfo(kTill.ident, card, info); });
  };
  EXPECT_EQ(failure("4").code, 3813);
  EXPECT_EQ(failure("10o1").class_name, "ConversionError");
  // 4294968297 is 2^32 + 1001. Cutting it to 32 bits would tell the host of the wrong card.
  EXPECT_EQ(failure("4294968297").code, level() < 21 ? 3817 : 3813);  // Ann's, in its low 32 bits.
  server().PutCard({.code = 7, .holder = "Kim", .why_lock = "Ask us", .answer_code = 13});
  EXPECT_EQ(failure("7").message, R"(TVNERR(3813):: Server error "Ask us"(13))");
  // Cut short before its figures, a card would give the host scraps for its account and limits.
  server().FailCall(1, Fault::CutShort(13));
  EXPECT_EQ(failure("1001").message, "TVNERR(3815):WBX: Bad answer len for CQOneCard request");
  EXPECT_EQ(std::memcmp(&info, &blank, sizeof info), 0);

  for (const int32_t kind : {1, 2, 5}) {
    for (const char* card : {"4", "x"}) {
      std::string text = "held";
      // Thrown itself fails the test if the call returns normally.
      Thrown([&] { instance().GetCardAddInfo(kTill.ident, kind, card, text); });
      EXPECT_EQ(text, "held");
    }
  }
  // The same instance still answers after all these failures.
  EXPECT_EQ(AddInfo(2, "1001"), "Welcome back, Ann");
}

TEST_P(CardInformation, AnImageIsUnpackedOnlyWhenAllOfItIsAPackedOne) {
  const std::string picture = "BM" + Hex("36 00 00 00 FF D8") + std::string(300, 'p');
  const std::string packed = lzw::Pack(picture);
  const std::string cut = packed.substr(0, packed.size() - 2);
  // Bytes after the packed image, or two missing from its end, make the host get the stored bytes
  // unchanged. An empty image leaves the string alone.
  const std::pair<std::string, std::string> cases[] = {{picture, picture},
                                                       {packed, picture},
                                                       {packed + "tail", packed + "tail"},
                                                       {cut, cut},
                                                       {"", "held"}};
  for (const auto& [stored, expected] : cases) {
    server().PutCard({.code = 7, .image = stored});
    EXPECT_EQ(ToHex(AddInfo(1, "7")), ToHex(expected));
  }
}

TEST_P(CardInformation, OnlyNewerServersHaveATextForPrinting) {
  EXPECT_EQ(AddInfo(2, "1001"), "Welcome back, Ann");
  EXPECT_EQ(AddInfo(2, "1002"), "held");
  std::string text;
  // Below level 22 the request for a printing text goes out as a plain message request, and its
  // answer is not handed to the host.
  const Lines requests = RequestsOf([&] { text = AddInfo(5, "1001"); });
  EXPECT_EQ(text, level() < 22 ? "held" : "Thank you, Ann");
  EXPECT_EQ(requests, Lines{level() < 22 ? "message" : "print message"});
}

TEST_P(CardInformation, DiscountLevelsNeedAnAccountReference) {
  // The amount to the next level needs more than 32 bits.
  server().PutDiscountLevel(12345, {.current = "Silver", .next = "Gold", .to_next = 5000000000});
  // An octal escape takes at most three digits, so this is the byte 3 followed by "12345".
  EXPECT_EQ(AddInfo(3, "\00312345"), "Silver\r\nGold\r\n5000000000\r\n");
  // Without the byte 3 in front, the call succeeds, writes nothing and asks the server nothing.
  for (const char* card : {"12345", "", "1\00312345"}) {
    EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(AddInfo(3, card), "held"); }), Lines());
  }
  // With it, a missing or too large number raises, still before any request.
  for (const char* card : {"\003", "\0034294979641"}) {  // The second is 12345 in its low 32 bits.
    EXPECT_EQ(RequestsOf([&] { Thrown([&] { AddInfo(3, card); }); }), Lines());
  }
}

TEST_P(CardInformation, OtherKindsAreNotImplementedButStillNeedTheServer) {
  std::string text = "held";
  for (const int32_t kind : {-1, 0, 4, 10, 15}) {
    // "x" would raise for kinds 1, 2 and 5; here the card is not read, and the result is 2.
    EXPECT_EQ(instance().GetCardAddInfo(kTill.ident, kind, "x", text), 2) << kind;
  }
  // With the server gone, even a kind that is not implemented raises instead of giving 2.
  server().GoDown();
  Thrown([&] { instance().GetCardAddInfo(kTill.ident, 4, "1001", text); });
  EXPECT_EQ(text, "held");
}

}  // namespace
}  // namespace quib::test
