/*
 * Sends packets of card transactions and checks the bytes on the wire, the exception raised, the
 * log entries and the rollback that takes back what had been posted. In the scripted tests Open
 * sets the protocol level, answers are queued in the order of the calls, and TakeCalls hands over
 * what was sent since the last look. An answer is written as one overall code, a bar, then the
 * status bytes of the transactions in order. Ledger replaces the script with a simulated card
 * server and compares its balances instead.
 */
#include <limits>
#include <mutex>
#include <optional>
#include <set>

#include "foundation/localize.h"
#include "foundation/self_name.h"
#include "platform/file.h"
#include "runtime/bytes.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "runtime/scope.h"
#include "sim/card_server/card_server.h"
#include "sim/faults32/control.h"
#include "tests/wbx/client_fixture.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/posting.h"

namespace quib::test {
namespace {

using sim::tramex::Failure;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The bytes within the account, date, check and codes differ, so a wrong byte order shows on the
// wire: 0x01020304 goes out as 04 03 02 01 and appears in texts as 16909060. HXUnit is 300, or
// 0x12C, of which the wire carries just the low byte 2C.
constexpr CardTransaction kPayment{.AccountIdent = 0x01020304,
                                   .Kind = CTCSum,
                                   .Sum = -150,
                                   .HXDate = 0x05060708,
                                   .HXUnit = 300,
                                   .HXCheck = 0x0A0B0C0D,
                                   .CardCode = 0x11121314'15161718,
                                   .RestCode = 0xF1F2};

CardTransaction Transaction(int32_t account, uint8_t kind, int64_t sum) {
  CardTransaction transaction = kPayment;
  transaction.AccountIdent = account;
  transaction.Kind = kind;
  transaction.Sum = sum;
  return transaction;
}

// A payment, a bonus, and a sale with two rates of VAT.
tPacket ThreeTransactions() {
  tPacket packet = StartTransactionPacket();
  WBXTransaction(packet, kPayment);
  WBXTransaction(packet, Transaction(8, CTBonus, 5));
  WBXVat(packet, Transaction(9, CTPay, 1000),
         {{{.Sum = 1, .Prc = 18}, {}, {}, {}, {}, {}, {}, {2, 10}}});
  return packet;
}

// The wire form of ThreeTransactions, and of those that take the first and the last back.
struct Listings {
  Listings(const tPacket& packet, int32_t level) {
    std::string number;
    AppendValue<uint16_t>(number, packet.number());
    const std::string rest = " F2F1 08070605 2C 0D0C0B0A " + ToHex(number) + " 00 00 ";
    const std::string addition = level >= 29 ? " 1817161514131211" + Zeros(8) : " ";
    const auto simple = [&](const char* account_kind_sum) {
      // The leading two bytes give the length of what follows them. A plain record has 34 bytes
      // (0x22); from level 29 one zero byte and 16 bytes of addition make it 51 (0x33).
      return (level >= 29 ? "3300" : "2200") + Zeros(6) + account_kind_sum + rest +
             (level >= 29 ? "00" : "") + addition;
    };
    const auto with_vat = [&](const char* sum, const char* first, const char* last) {
      // 0x50 is the 80 bytes of VAT: eight slots, each an 8-byte sum and a 2-byte rate. That makes
      // 34 + 1 + 80 = 115 (0x73), or 131 (0x83) with the 16 bytes of the addition.
      return (level >= 29 ? "8300" : "7300") + Zeros(6) + "09000000 08" + sum + rest + "50" +
             first + "1200" + Zeros(60) + last + "0A00" + addition;
    };
    transactions = simple("04030201 01 6AFFFFFFFFFFFFFF") + simple("08000000 07 0500000000000000") +
                   with_vat("E803000000000000", "0100000000000000", "0200000000000000");
    // The rollback goes backwards through the packet, sale before payment, with sums and VAT sums
    // negated and rates kept: 1000 (E8 03) becomes -1000 (18 FC). The bonus is absent because the
    // tests that use this listing have it fail.
    rollback = with_vat("18FCFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FEFFFFFFFFFFFFFF") +
               simple("04030201 01 9600000000000000");
  }

  std::string transactions;
  std::string rollback;
};

class Packets : public ClientTest {
 protected:
  std::optional<uint16_t> Send(TStream* info = nullptr) {
    tPacket packet = ThreeTransactions();
    return SendTransactionPacket(kServer, params_, packet, info);
  }

  ScriptedServer server_;
};

TEST_F(Packets, APacketAndItsRollbackHaveTheFormOfTheLevel) {
  // Level 21 gets no rollback while 22 does, and 29 brings the longer command and records.
  for (const int32_t level : {21, 22, 23, 29, 31}) {
    SCOPED_TRACE(level);
    tPacket packet = ThreeTransactions();
    const Listings listings(packet, level);
    std::vector<std::string> expected{
        Command((level >= 29 ? "C2 00000000 03000000" : "44") + listings.transactions)};
    server_.Open(params_, level);
    server_.WillAnswer("00 | 00 05 00");

    if (level < 22) {
      SendTransactionPacket(kServer, params_, packet);
    } else {
      server_.WillAnswer("00");
      EXPECT_EQ(Thrown([&] { SendTransactionPacket(kServer, params_, packet); }).code, 3813);
      // The rollback goes out as command 44 even where the packet went as C2, but its records
      // follow the level.
      expected.push_back(Command("44" + listings.rollback));
      // The failed send has changed the caller's packet, which no longer counts all three
      // transactions, so it cannot be sent again as it was.
      EXPECT_EQ(packet.TransCount(), 2U);
    }
    EXPECT_EQ(server_.TakeCalls(), expected);
  }
}

TEST_F(Packets, TheAnswerDecidesWhatIsRaisedAndWhetherToRollBack) {
  const char* const all_three =
      "kind=1, account=16909060, Sum=-1.50; kind=7, account=8, Sum=0.05; "
      "kind=8, account=9, Sum=10.00";
  const auto external = [](const std::string& entries, const char* code) {
    return "TVNERR(3813):Cards: Server error \"\r\nExternal transaction execution error (" +
           entries + ")\"" + code;
  };
  // From level 22 the first nonzero status gives the code, before the overall one: "04 | 00 05"
  // raises 5. Three zero statuses outweigh an overall 4, but with one missing, "04 | 00 00", the 4
  // counts and the two posted are taken back. With no transaction known as posted there is no
  // rollback. Code 1 at level 23 and 12 at level 29 stand for an external failure, and then the
  // text lists the failed entries, even those with a different status: "0C 01 01" lists all three.
  const struct {
    int32_t level;
    const char* answer;
    std::string error;  // A part of the message; empty for none.
    bool rolls_back = false;
  } cases[] = {
      {21, "01 | 00 00 00", R"("Protocol version not supported"(1))"},
      {21, "", "(3814)"},
      {22, "",
       R"x((3814):WBX: Unknown server error running function "WBXAnyOperation(CQATrans)")x"},
      {22, "00", ""},
      {22, "00 | 00", ""},
      {22, "00 | 05", "(5)"},
      {22, "04 | 00 00 00", ""},
      {22, "04", R"("Unsufficient access level"(4))"},
      {22, "04 | 00 00", "(4)", true},
      {22, "04 | 00 05", "(5)", true},
      {22, "00 | 05 07 00", "(5)", true},
      {23, "01", external(all_three, "(1)")},
      {23, "00 | 00 01 00", external("kind=7, account=8, Sum=0.05", "(1)"), true},
      {23, "00 | 0C 0C 0C", R"("Card was not found"(12))"},
      {29, "00 | 0C 01 01", external(all_three, "(12)")},
      {29, "00 | 01 0C 0C", R"("Protocol version not supported"(1))"},
      {29, "00 | 00 00 C8 | 0700", R"("Error 200"(200))", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + c.answer);
    server_.Open(params_, c.level);
    server_.WillAnswer(c.answer);
    if (c.rolls_back) server_.WillAnswer("00");
    if (c.error.empty()) {
      EXPECT_NO_THROW(Send());
    } else {
      EXPECT_THAT(Thrown([&] { Send(); }).message, HasSubstr(c.error));
    }
    EXPECT_EQ(server_.TakeCalls().size(), c.rolls_back ? 2U : 1U);
  }
}

TEST_F(Packets, ARollbackAfterALostConnectionIsBuiltForTheNewLevel) {
  tPacket packet = ThreeTransactions();
  const Listings at_23(packet, 23);
  server_.Open(params_, 31);
  // The reply arrives and then the connection drops, so the rollback has to connect again and
  // finds level 23. Status 0C is external at 31 but would read "Card was not found" at 23, so the
  // level of the sending must outlast the reconnection.
  server_.WillReply({.results = {Value::Text(Hex("00 | 00 0C 00"))}, .drops_connection = true});
  server_.WillOpenAt(23);
  server_.WillAnswer("00");
  // The status still means what it meant at level 31.
  EXPECT_THAT(Thrown([&] { SendTransactionPacket(kServer, params_, packet); }).message,
              HasSubstr("External transaction execution error"));
  EXPECT_EQ(server_.TakeCalls().back(), Command("44" + at_23.rollback));
}

TEST_F(Packets, NeitherAPacketNorItsRollbackIsSentTwice) {
  server_.Open(params_, 23);
  const Reply lost{.failure = Failure::ConnectionLost(), .drops_connection = true};
  for (const Reply& rollback_reply : {Reply{.results = {Value::Text("\x04")}}, lost}) {
    server_.WillAnswer("00 | 00 0F 00");
    server_.WillReply(rollback_reply);
    EXPECT_THAT(Thrown([&] { Send(); }).message, HasSubstr("Card expired!"));
    EXPECT_EQ(server_.TakeCalls().size(), 2U);
  }

  server_.Open(params_, 23);
  server_.WillReply(lost);
  // The packet itself got no answer. The loss is raised as it is, with no second sending, which
  // could post everything twice, and no rollback, as nothing is known to have been posted.
  EXPECT_THROW(Send(), eRPCRunCdeclException);
  EXPECT_EQ(server_.TakeCalls().size(), 1U);
}

// A rollback that fails, or whose answer refuses any of its transactions, has not gone through:
// the packet's first failure keeps its code, and the text tells what stays posted.
TEST_F(Packets, AFailedRollbackIsNotReportedAsACleanOne) {
  const std::string first = "kind=1, account=16909060, Sum=-1.50";
  const std::string last = "kind=8, account=9, Sum=10.00";
  const std::string check = ", check=168496141";
  // An empty `posted` stands for a rollback that went through, where the text has the first
  // failure alone. The check numbers go to the log and not into this text.
  const auto refused = [](const std::string& failure, const std::string& posted, int code) {
    return "TVNERR(3813):Cards: Server error \"" + failure +
           (posted.empty() ? "" : "\r\nThe rollback did not go through. Still posted: " + posted) +
           "\"(" + std::to_string(code) + ")";
  };
  const Reply lost{.failure = Failure::ConnectionLost()};
  // Rollback statuses follow the rollback's order, with the sale first: "00 0C" means the sale was
  // taken back and the payment stays posted, while "13 00" leaves the sale. A rollback that
  // answers with a bare error, with an empty text or not at all leaves both.
  const struct {
    const char* answer;
    Reply rollback;
    std::string message;
    std::vector<std::string> logged;  // Of 3820.
  } cases[] = {
      {"00 | 00 05 00",
       {.results = {Value::Text(Hex("00 | 00 00"))}},
       refused("Another chanel already have CAHost access", "", 5),
       {}},
      {"00 | 00 05 00",
       {.results = {Value::Text(Hex("00 | 00 0C"))}},
       refused("Another chanel already have CAHost access", first, 5),
       {first + check}},
      {"00 | 00 05 00",
       {.results = {Value::Text(Hex("00 | 13 00"))}},
       refused("Another chanel already have CAHost access", last, 5),
       {last + check}},
      {"00 | 00 05 00",
       {.results = {Value::Text(Hex("0C"))}},
       refused("Another chanel already have CAHost access", first + "; " + last, 5),
       {first + check + "; " + last + check}},
      {"00 | 00 05 00",
       {.results = {Value::Text("")}},
       refused("Another chanel already have CAHost access", first + "; " + last, 5),
       {first + check + "; " + last + check}},
      {"00 | 00 05 00",
       lost,
       refused("Another chanel already have CAHost access", first + "; " + last, 5),
       {first + check + "; " + last + check}},
      {"00 | 00 01 00",
       {.results = {Value::Text(Hex("00 | 0C 00"))}},
       refused("\r\nExternal transaction execution error (kind=7, account=8, Sum=0.05)", last, 1),
       {last + check}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    server_.Open(params_, 23);
    server_.WillAnswer(c.answer);
    server_.WillReply(c.rollback);
    const ExceptionDescription thrown = Thrown([&] { Send(); });
    EXPECT_EQ(thrown.code, 3813);
    EXPECT_EQ(thrown.message, c.message);
    EXPECT_EQ(server_.TakeCalls().size(), 2U);
    std::vector<std::string> logged;
    for (const std::string& listing : c.logged) {
      logged.push_back("WBX: The rollback did not go through. Still posted: " + listing);
    }
    EXPECT_EQ(Reported(3820), logged);
  }
}

// A transaction without a status is not taken back: the protocol counts it as posted. When others
// fail, the refusal names it, so that nobody closes the check again over it.
TEST_F(Packets, ARefusalNamesWhatGotNoStatus) {
  const std::string payment = "kind=1, account=16909060, Sum=-1.50";
  const std::string bonus = "kind=7, account=8, Sum=0.05";
  const std::string sale = "kind=8, account=9, Sum=10.00";
  const std::string busy = "Another chanel already have CAHost access";
  const std::string unanswered = "\r\nThe card server gave no status. It may have posted: ";
  const auto external = [](const std::string& entries) {
    return "\r\nExternal transaction execution error (" + entries + ")";
  };
  // A zero status is taken back, a missing one is not. With "00 | 05" the payment failed and the
  // others have no status, so there is nothing to take back and no second call. With "00 | 00 05"
  // the payment alone is taken back and the sale is named as uncertain.
  const struct {
    int32_t level;
    const char* answer;
    std::optional<const char*> rollback;  // Its answer, when there is one.
    std::string text;
    int code;
  } cases[] = {
      {23, "00 | 00 05", "00 | 00", busy + unanswered + sale, 5},
      {23, "00 | 05", std::nullopt, busy + unanswered + bonus + "; " + sale, 5},
      {23, "00 | 00 01", "00 | 00", external(bonus) + unanswered + sale, 1},
      {31, "00 | 0C", std::nullopt, external(payment) + unanswered + bonus + "; " + sale, 12},
      // 12 is no external failure below level 29, and 1 none from 29.
      {22, "00 | 00 0C", "00 | 00", "Card was not found" + unanswered + sale, 12},
      {29, "00 | 00 01", "00 | 00", "Protocol version not supported" + unanswered + sale, 1},
      {29, "00 | 00 0C", "00 | 00", external(bonus) + unanswered + sale, 12},
      // What surely stays posted comes first: the error library keeps 255 characters of a text.
      {23, "00 | 00 05", "00 | 0C",
       busy + "\r\nThe rollback did not go through. Still posted: " + payment + unanswered + sale,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + c.answer);
    server_.Open(params_, c.level);
    server_.WillAnswer(c.answer);
    if (c.rollback) server_.WillAnswer(*c.rollback);
    const ExceptionDescription thrown = Thrown([&] { Send(); });
    EXPECT_EQ(thrown.code, 3813);
    EXPECT_EQ(thrown.message, "TVNERR(3813):Cards: Server error \"" + c.text + "\"(" +
                                  std::to_string(c.code) + ")");
    EXPECT_EQ(server_.TakeCalls().size(), c.rollback ? 2U : 1U);
  }
}

// The protocol counts a transaction without a status as posted, but someone has to know.
TEST_F(Packets, TransactionsWithoutAStatusAreLoggedAsErrors) {
  server_.Open(params_, 23);
  sim::faults32::StartRecording();
  server_.WillAnswer("00 | 00");
  EXPECT_NO_THROW(Send());
  server_.WillAnswer("00 | 00 00 00");
  EXPECT_NO_THROW(Send());
  // The payment was posted and is taken back. The rollback's answer "00" brings no status for it,
  // so the rollback is itself logged as without a status, with the sum turned round to 1.50.
  server_.WillAnswer("00 | 00 05");
  server_.WillAnswer("00");
  EXPECT_EQ(Thrown([&] { Send(); }).code, 3813);
  EXPECT_EQ(server_.TakeCalls().size(), 4U);

  std::vector<std::string> logged;
  for (const sim::faults32::Report& report : sim::faults32::StopRecording()) {
    if (report.info.Code != 3819) continue;
    EXPECT_EQ(report.info.LogLevel, llError);
    logged.push_back(report.text);
  }
  const std::string prefix = "WBX: The card server gave no status, so these count as posted: ";
  EXPECT_THAT(logged, ElementsAre(prefix + "kind=7, account=8, Sum=0.05, check=168496141; "
                                           "kind=8, account=9, Sum=10.00, check=168496141",
                                  prefix + "kind=8, account=9, Sum=10.00, check=168496141",
                                  prefix + "kind=1, account=16909060, Sum=1.50, check=168496141"));
}

TEST_F(Packets, FailuresAreTranslatedAndABadTranslationCannotUndoASuccess) {
  const std::string path = WithExtension(GetModuleSelfPathName(), ".eng");
  // Set up before the file is written, so that a throw further down cleans up too. Translation
  // stops before its file goes.
  const OnExit clean_up([&] {
    StopLocalize();
    platform::RemoveFile(path);
  });
  WriteWholeFile(path, R"x(<?xml version="1.0"?><Data langName="English">
      <T from="Card expired!" to="Too old"/>
      <T from="External transaction execution error (%s)" to="Refused: %s"/>
      <T from="Error %d" to="Fault %d of %d"/></Data>)x");
  StartLocalize();
  server_.Open(params_, 23);

  server_.WillAnswer("0F");
  EXPECT_THAT(Thrown([&] { Send(); }).message, HasSubstr(R"("Too old"(15))"));
  server_.WillAnswer("01");
  EXPECT_THAT(Thrown([&] { Send(); }).message, HasSubstr("\r\nRefused: kind=1, "));
  // Code 200 uses "Error %d", whose translation asks for two numbers where one is given, so
  // building the text raises. The same code with three zero statuses below is a success, and the
  // translation cannot spoil it.
  server_.WillAnswer("C8");
  EXPECT_THROW(Send(), ConversionError);
  server_.WillAnswer("C8 | 00 00 00");
  EXPECT_NO_THROW(Send());
}

class FullStream final : public TMemoryStream {
  size_t Write(const void*, size_t) override { throw WriteError("full"); }
};

TEST_F(Packets, WhatFollowsTheStatusesCannotChangeTheOutcome) {
  // At level 29 the tail holds a type, low byte first, then a length and the info: "3412 0300 41
  // 00 02" gives 0x1234 and "A", as the info ends at the zero byte. A length of FFFF is cut to
  // what arrived. Half a length loses the info, half a type loses both, and at level 23 the tail
  // gives nothing.
  const struct {
    int32_t level;
    std::string tail;
    std::optional<uint16_t> type;
    const char* info;
  } cases[] = {
      {29, "3412 0300 41 00 02 FF", 0x1234, "A"},
      {29, "3412 FFFF 41 00", 0x1234, "A"},
      {29, "3412 03", 0x1234, ""},
      {29, "3412", 0x1234, ""},
      {29, "34", std::nullopt, ""},
      {23, "3412 0300 41 00 02", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    server_.Open(params_, c.level);
    server_.WillAnswer("00 | 00 00 00 " + c.tail);
    TMemoryStream info;
    EXPECT_EQ(Send(&info), c.type) << c.tail;
    EXPECT_EQ(info.View(), c.info) << c.tail;
  }

  server_.Open(params_, 29);
  FullStream full;
  server_.WillAnswer("00 | 00 00 00 " + cases[0].tail);
  EXPECT_EQ(Send(&full), 0x1234);
  // A full stream must not hide the card failure: the code is still 3813 and the rollback is still
  // sent, which makes three calls with the one above.
  server_.WillAnswer("00 | 00 00 05 " + cases[0].tail);
  server_.WillAnswer("00");
  EXPECT_EQ(Thrown([&] { Send(&full); }).code, 3813);
  EXPECT_EQ(server_.TakeCalls().size(), 3U);
}

TEST_F(Packets, ASumThatCouldNotBeTakenBackNeverGetsIntoAPacket) {
  // The lowest 64-bit value has no positive counterpart, so its rollback could not be written. It
  // is refused while the packet is being built, both as a sum and as a VAT sum.
  constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
  tPacket packet = StartTransactionPacket();
  EXPECT_THROW(WBXTransaction(packet, Transaction(1, CTCSum, kSmallest)), OverflowError);
  EXPECT_THROW(WBXVat(packet, kPayment, {{{}, {.Sum = kSmallest}}}), OverflowError);
  // Both refusals left the packet empty, and an empty packet is not sent.
  SendTransactionPacket(kServer, params_, packet);
  EXPECT_THAT(server_.TakeCalls(), IsEmpty());
}

TEST_F(Packets, EachTransactionIsTraced) {
  ThreeTransactions();
  EXPECT_THAT(Reported(34),
              ElementsAre("WBXTransaction:account=16909060, kind=1, Sum=-1.50, HXCheck=168496141",
                          "WBXTransaction:account=8, kind=7, Sum=0.05, HXCheck=168496141",
                          "WBXVat:account=9, kind=8, Sum=10.00, HXCheck=168496141"));
  // A whole-number division of -5 by 100 gives 0 and loses the sign, so the minus needs care of
  // its own.
  EXPECT_EQ(SumText(-5), "-0.05");
}

TEST_F(Packets, APacketKeepsItsNumberWhileOtherThreadsTakeAllTheRest) {
  tPacket packet = StartTransactionPacket();
  std::mutex mutex;
  std::set<uint16_t> numbers{packet.number()};
  OnThreads(3, [&](int) {
    // Three times 21845 is 65535, so with the number held by `packet` the threads use up all 65536
    // values. A number given twice would leave the set smaller.
    std::vector<uint16_t> taken(65535 / 3);
    for (uint16_t& number : taken) number = StartTransactionPacket().number();
    const std::lock_guard lock(mutex);
    numbers.insert(taken.begin(), taken.end());
  });
  EXPECT_EQ(numbers.size(), 65536U);
  WBXTransaction(packet, kPayment);
  EXPECT_EQ(packet.entries()[0].UNIInt, packet.number());
  // All numbers have been given out once, so the sequence has come round to the first.
  EXPECT_EQ(StartTransactionPacket().number(), packet.number());
}

class Ledger : public ClientTest, public testing::WithParamInterface<int32_t> {};

TEST_P(Ledger, EndsFullyPostedOrAsItBegan) {
  // Collects 2 + 4 + 8 = 14 verdicts: the lists of one, two or three statuses in which each place
  // holds zero or its own failure. Short lists carry an overall code, so they are failures even
  // when all zero; the full list of zeros is the single success.
  std::vector<sim::PacketVerdict> verdicts;
  for (const uint8_t first : std::array<uint8_t, 2>{0, 13}) {
    verdicts.push_back({.statuses = {first}, .code = CEAccess});
    for (const uint8_t second : std::array<uint8_t, 2>{0, 14}) {
      verdicts.push_back({.statuses = {first, second}, .code = CEAccess});
      for (const uint8_t third : std::array<uint8_t, 2>{0, 15})
        verdicts.push_back({.statuses = {first, second, third}});
    }
  }
  const sim::Balances posted{{{0x01020304, CTCSum}, {-150, {}}},
                             {{8, CTBonus}, {5, {}}},
                             {{9, CTPay}, {1000, {{18, 1}, {10, 2}}}}};

  for (const sim::PacketVerdict& verdict : verdicts) {
    SCOPED_TRACE(testing::PrintToString(verdict.statuses));
    sim::CardServer server(kServer, {.level = GetParam()});
    server.JudgeNextPacket(verdict);
    tPacket packet = ThreeTransactions();
    const auto send = [&] { SendTransactionPacket(kServer, params_, packet); };
    const auto failure = std::find_if(verdict.statuses.begin(), verdict.statuses.end(),
                                      [](uint8_t status) { return status != 0; });
    // The code expected is the first nonzero status, else the overall one: {0, 14, 0} gives 14 and
    // {0, 0} gives CEAccess.
    const int code = failure != verdict.statuses.end() ? *failure : verdict.code;
    if (code == 0) {
      send();
      EXPECT_EQ(server.CurrentBalances(), posted);
    } else {
      EXPECT_THAT(Thrown(send).message, testing::EndsWith("(" + std::to_string(code) + ")"));
      EXPECT_THAT(server.CurrentBalances(), IsEmpty());
    }
    EXPECT_THAT(server.Violations(), IsEmpty());
  }
}

// Level 21 is left out because it gets no rollback.
INSTANTIATE_TEST_SUITE_P(AtLevel, Ledger, testing::Values(22, 23, 29, 31));

}  // namespace
}  // namespace quib::test
