#include <random>

#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "tests/wbx/client_fixture.h"
#include "wbx/card_data.h"
#include "wbx/card_query.h"
#include "wbx/remote_call.h"

namespace quib::test {
namespace {

using sim::tramex::Failure;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int64_t kWideCode = 0x01020304'85060708;
const std::string kWideCodeBytes = " 08070685 04030201 ";
const std::string kPackedA = " 41 00 02 ";  // The letter A.

// A card, in the pieces after which a server may end it.
const std::string kCardFront =
    " 03 416E6E | 12 | 02 6E6F"
    " 01 | FEFF | 0300 | 0400000000000001 | 0500000000000000 | FAFFFFFFFFFFFFFF"
    " 07 | 0800 | 0900 | 0A00 | 0B00 | 0C00 | 0D000001 | 0E00000000000000 | 0F000002 | 10 ";
const std::string kDopInfo = " 03 766970 ";
const std::string kSubSums = " 2100000000000000" + Zeros(40) + "2700000000000000 ";
const std::string kFrom29 = " 3100000000000001 | 02 6869 | 01 70 | 3412 ";
const std::string kWholeCard = kCardFront + kDopInfo + kSubSums + kFrom29;

class Cards : public ClientTest {
 protected:
  void Query(int64_t code = 1001, uint16_t restaurant = 1) {
    WBXOneCard(kServer, params_, code, 0x2C, card_, restaurant);
  }
  void QueryWithInfo(std::string_view info = "A", int32_t kind = 0x0506) {
    WBXNewOneCard(kServer, params_, kWideCode, 0x2C, card_, info, kind, &info_, 1);
  }

  ScriptedServer server_;
  tWBXCardInfo card_;
  TMemoryStream info_;
};

TEST_F(Cards, AQueryHasTheFormOfItsLevel) {
  const struct {
    int32_t level;
    int64_t code;
    uint16_t restaurant;
    std::string request;
  } cases[] = {
      {20, 0x7FFFFFFF, 0x7F01, "05 FFFFFF7F 2C 017F"},
      {21, kWideCode, 0x7F01, "05" + kWideCodeBytes + "2C 017F"},
      {23, kWideCode, 0x7F01, "05" + kWideCodeBytes + "2C 017F"},
      {29, kWideCode, 0xFF01, "05" + kWideCodeBytes + "2C 01FF 0000 0000"},
  };
  for (const auto& c : cases) {
    // The level changes under the query, which must follow it.
    sim::tramex::DropConnection(kServer);
    server_.WillOpenAt(c.level);
    server_.WillAnswer("00" + kCardFront);
    Query(c.code, c.restaurant);
    EXPECT_EQ(server_.TakeCalls().back(), Command(c.request)) << c.level;
  }
}

TEST_F(Cards, AQueryThatDoesNotFitItsLevelIsNotSent) {
  server_.Open(params_, 20);
  EXPECT_EQ(Thrown([&] { Query(int64_t{1} << 32); }).code, 3817);
  EXPECT_EQ(Thrown([&] { Query(-1); }).code, 3817);
  EXPECT_THROW(Query(int64_t{1} << 31), RangeError);
  server_.Open(params_, 23);
  EXPECT_THROW(Query(1001, 32768), RangeError);
  EXPECT_THROW(QueryWithInfo(), AssertionError);

  server_.Open(params_, 29);
  EXPECT_THROW(QueryWithInfo("", 65536), RangeError);
  std::string noise(65536, '\0');
  std::mt19937 random;
  for (char& c : noise) c = static_cast<char>(random());
  EXPECT_EQ(Thrown([&] { QueryWithInfo(noise); }).code, 3816);
  EXPECT_THAT(server_.TakeCalls(), IsEmpty());
}

TEST_F(Cards, EveryFieldComesFromItsPlace) {
  server_.Open(params_, 29);
  server_.WillAnswer("00" + kWholeCard + "0300" + kPackedA + "FF");
  info_.WriteBytes("<");
  QueryWithInfo();

  EXPECT_THAT(server_.TakeCalls(),
              ElementsAre(Command("05" + kWideCodeBytes + "2C 0100 0605 0300" + kPackedA)));
  const tWBXCardInfo& c = card_;
  EXPECT_THAT((std::vector<std::string_view>{c.Holder, c.WhyLock, c.DopInfo, c.MsgScr, c.MsgPrt}),
              ElementsAre("Ann", "no", "vip", "hi", "p"));
  EXPECT_THAT(
      (std::vector<int64_t>{c.Lock, c.NeedMan, c.Discount, c.Bonus, c.MaxSum, c.Amount, c.MaxDisc,
                            c.Sex, c.Firm, c.PaysCntAllow, c.PaysCnt, c.DiscCntAllow, c.DiscCnt,
                            c.Unpay, c.Limit, c.Account, c.Scheme, c.PersonID, c.OptKind}),
      ElementsAre(18, 1, -2, 3, 0x01000000'00000004, 5, -6, 7, 8, 9, 10, 11, 12, 0x0100000D, 14,
                  0x0200000F, 16, 0x01000000'00000031, 0x1234));
  EXPECT_THAT(c.SubSum, ElementsAre(0x21, 0, 0, 0, 0, 0, 0x27));
  EXPECT_EQ(info_.View(), "<A");
}

TEST_F(Cards, WhatAnOldServerLeavesOutIsZero) {
  server_.Open(params_, 23);
  server_.WillAnswer("00" + kWholeCard);
  Query();
  EXPECT_EQ(card_.SubSum[6], 0x27);
  EXPECT_EQ(card_.PersonID, 0);

  server_.WillAnswer("00" + kCardFront + kDopInfo);
  Query();
  EXPECT_EQ(card_.DopInfo.view(), "vip");
  EXPECT_THAT(card_.SubSum, Each(0));

  server_.WillAnswer("00" + kCardFront);
  Query();
  EXPECT_EQ(card_.Scheme, 16);
  EXPECT_TRUE(card_.DopInfo.empty());
}

TEST_F(Cards, ARefusalRaisesWithTheBestTextThereIs) {
  const struct {
    std::string answer;
    const char* text;
    const char* holder;
  } cases[] = {
      {"", R"x((3814):WBX: Unknown server error running function "WBXAnyOperation(CQOneCard)")x",
       ""},
      {"00", "(3814):", ""},
      {"0D", R"((3813):Cards: Server error "Card was deleted"(13))", ""},
      {"0C" + kCardFront, R"("Card was not found"(12))", ""},
      {"12" + kCardFront, R"((3813):Cards: Server error "no"(18))", "Ann"},
      {"04 03 416E6E 04 00", R"("Unsufficient access level"(4))", "Ann"},
  };
  for (const int32_t level : {23, 29}) {
    server_.Open(params_, level);
    for (const auto& c : cases) {
      server_.WillAnswer(c.answer);
      EXPECT_THAT(Thrown([&] { Query(); }).message, HasSubstr(c.text));
      EXPECT_EQ(card_.Holder.view(), c.holder) << c.answer;
    }
    server_.WillAnswer("04");
    Query();
    EXPECT_EQ(card_.Lock, 4);
    EXPECT_TRUE(card_.Holder.empty());
  }
}

// What an answer that raises nothing held of its card: the figures, from NeedMan to Scheme, are the
// least that a server sends of a card it shows.
TEST_F(Cards, AQueryAnswersHowMuchOfTheCardCame) {
  const std::string short_of_scheme = kCardFront.substr(0, kCardFront.rfind('|'));
  const struct {
    std::string answer;
    CardAnswer read;
  } cases[] = {
      {"00" + kWholeCard, CardAnswer::kWhole},
      {"00" + kCardFront, CardAnswer::kWhole},
      {"00 03 416E6E 04 00" + kCardFront.substr(kCardFront.find("01 |")), CardAnswer::kWhole},
      {"04", CardAnswer::kNoAccess},
      {"00" + short_of_scheme, CardAnswer::kCutShort},
      {"00 03 416E6E 04 00", CardAnswer::kCutShort},
      {"00 03 416E", CardAnswer::kCutShort},
  };
  for (const int32_t level : {23, 29}) {
    server_.Open(params_, level);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.answer);
      server_.WillAnswer(c.answer);
      EXPECT_EQ(WBXOneCard(kServer, params_, 1001, 0x2C, card_, 1), c.read);
    }
  }

  EXPECT_NO_THROW(RequireWholeCard(params_, CardAnswer::kWhole));
  EXPECT_THAT(Thrown([&] { RequireWholeCard(params_, CardAnswer::kNoAccess); }).message,
              HasSubstr(R"((3813):Cards: Server error "Unsufficient access level"(4))"));
  EXPECT_THAT(Thrown([&] { RequireWholeCard(params_, CardAnswer::kCutShort); }).message,
              HasSubstr("(3815):WBX: Bad answer len for CQOneCard request"));
}

TEST_F(Cards, DamagedAdditionalInformationFailsOnlyAQueryThatWantsIt) {
  server_.Open(params_, 29);
  for (const char* tail : {"0400 41 00 02", "0200 41 00"}) {
    server_.WillAnswer("00" + kWholeCard + tail);
    EXPECT_THROW(QueryWithInfo(), ReadError);
    EXPECT_EQ(info_.View(), "");
    server_.WillAnswer("00" + kWholeCard + tail);
    EXPECT_NO_THROW(Query());
  }
}

TEST_F(Cards, AMessageIsAskedForInTheWayOfTheLevel) {
  const Values old_reply{Value::Integer(0), Value::Text("hi")};
  const Values reply{Value::Text(Hex("00 02 6869 01"))};
  const struct {
    int32_t level;
    bool second;
    std::string call;
  } cases[] = {
      {20, false, "WBXGetMsg(-2063202552, 'till')"},
      {21, false, Command("12" + kWideCodeBytes)},
      {22, true, Command("1B" + kWideCodeBytes)},
  };
  for (const auto& c : cases) {
    server_.Open(params_, c.level);
    server_.WillReturn(c.level < 21 ? old_reply : reply);
    const CardMessage message = WBXGetMsg(kServer, params_, kWideCode, c.second);
    EXPECT_THAT(server_.TakeCalls(), ElementsAre(c.call));
    EXPECT_EQ(message.msg.view(), "hi");
    EXPECT_EQ(message.ToPrint, c.second);
  }

  server_.Open(params_, 21);
  const CardMessage none = WBXGetMsg(kServer, params_, 1, true);
  EXPECT_TRUE(none.msg.empty() && !none.ToPrint);
  EXPECT_THAT(server_.TakeCalls(), IsEmpty());
  server_.WillAnswer("00");
  EXPECT_TRUE(WBXGetMsg(kServer, params_, 1, false).msg.empty());
  server_.WillAnswer("00 03 6869");
  EXPECT_THROW(WBXGetMsg(kServer, params_, 1, false), ReadError);
}

TEST_F(Cards, AnImageIsPackedOnlyBelowLevel29) {
  const struct {
    int32_t level;
    Values reply;
    std::string call;
    std::string image;
  } cases[] = {
      {20,
       {Value::Integer(0), Value::Text(Hex(kPackedA))},
       "WBXGetImage(-2063202552, 'till')",
       "A"},
      {21, {Value::Text(Hex("00 03000000" + kPackedA))}, Command("1A" + kWideCodeBytes), "A"},
      {23, {Value::Text(Hex("00 00000000"))}, Command("1A" + kWideCodeBytes), ""},
      {29,
       {Value::Text(Hex("00 03000000" + kPackedA + "FFFF"))},
       Command("1A" + kWideCodeBytes + "01" + Zeros(7)),
       Hex(kPackedA)},
  };
  for (const auto& c : cases) {
    server_.Open(params_, c.level);
    server_.WillReturn(c.reply);
    EXPECT_EQ(WBXGetImage(kServer, params_, kWideCode), c.image);
    EXPECT_THAT(server_.TakeCalls(), ElementsAre(c.call));
  }
}

TEST_F(Cards, AnImageThatIsNotWholeIsAFailure) {
  const struct {
    int32_t level;
    Values reply;
    const char* text;
  } cases[] = {
      {29, {Value::Text(Hex("00 03000000 4142"))}, "(3815):WBX: Bad answer len"},
      {29, {Value::Text(Hex("00 FFFFFFFF 4142"))}, "(3815)"},
      {29, {Value::Text(Hex("00 000000"))}, "(3815)"},
      {23, {Value::Text(Hex("00 02000000 4100"))}, "(3815)"},
      {20, {Value::Integer(0), Value::Text(Hex("4100"))}, "(3815)"},
      {29, {Value::Text("")}, "WBXAnyOperation(CQGetImage)"},
      {29, {}, "Value out of range"},
      {29, {Value::Integer(0)}, "illegal type for string"},
      {20, {Value::Integer(12)}, "Card was not found"},
      {20, {Value::Integer(-1)}, R"(running function "WBXGetImage")"},
      {20, {Value::Integer(0)}, "Value out of range"},
  };
  for (const auto& c : cases) {
    server_.Open(params_, c.level);
    server_.WillReturn(c.reply);
    EXPECT_THAT(Thrown([&] { WBXGetImage(kServer, params_, 1); }).message, HasSubstr(c.text));
  }
}

// Whatever the server answers, the call has gone through; only a failed call has not.
TEST_F(Cards, AReceiptCountsAsSentWhenTheCallRan) {
  const auto send = [&] { return SendReceiptXML(kServer, params_, "A", kWideCode); };
  for (const int32_t level : {20, 21}) {
    server_.Open(params_, level);
    server_.WillAnswer("00");
    EXPECT_TRUE(send());
    EXPECT_THAT(server_.TakeCalls(),
                ElementsAre(Command("3E" + (level < 21 ? "08070685" : kWideCodeBytes) + kPackedA)));
  }

  for (const Reply& reply :
       {Reply{.results = {Value::Text("")}}, Reply{.results = {Value::Text("\x0C")}},
        Reply{.results = {Value::Text("\x01 any answer")}}, Reply{.results = {Value::Integer(5)}},
        Reply{.results = {}}}) {
    server_.WillReply(reply);
    server_.WillReply(reply);
    EXPECT_TRUE(send());
    EXPECT_NO_THROW(SendReceiptXMLOrRaise(kServer, params_, "A", kWideCode));
  }
  EXPECT_EQ(server_.TakeCalls().size(), 10U);

  for (const Reply& reply : {Reply{.failure = Failure::ConnectionLost()},
                             Reply{.failure = Failure::ConnectionLost(), .raises = true}}) {
    server_.WillReply(reply);
    EXPECT_FALSE(send());
  }
  EXPECT_FALSE(SendReceiptXML("nowhere", params_, "A", 1));
  EXPECT_THROW(SendReceiptXMLOrRaise("nowhere", params_, "A", 1), eRPCRunCdeclException);
}

TEST_F(Cards, ADiscountLevelAddsThreeLinesOrNone) {
  server_.Open(params_, 16);
  std::vector<std::string> lines{"kept"};
  server_.WillAnswer("00 01 61 | 02 6263 | 6AFFFFFFFFFFFFFF");
  WBXGetDiscLevelInfo(kServer, params_, 12345, lines);
  EXPECT_THAT(server_.TakeCalls(), ElementsAre(Command("3D 39300000")));

  server_.WillAnswer("00 01 61 | 02 6263 | 6AFFFFFF");
  EXPECT_THROW(WBXGetDiscLevelInfo(kServer, params_, 1, lines), ReadError);
  EXPECT_THAT(lines, ElementsAre("kept", "a", "bc", "-150"));
}

}  // namespace
}  // namespace quib::test
