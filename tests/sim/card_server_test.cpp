#include "sim/card_server/card_server.h"

#include "tests/sim/client.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

using sim::CardServer;
using sim::Fault;

// The answer as a listing; "failed" when the call fails.
std::string Send(std::string_view listing) {
  const auto results = CallServer("WBX", "WBXAnyOperation", {Hex(listing), ShortString<>("Test")});
  return results ? ToHex(VarRecText((*results)[0]).value()) : "failed";
}

void SetLevel(int level) {
  const std::string block = level < 31 ? " 00 01" : " 00 01 0000 00";
  ASSERT_EQ(Send("02 " + ToHex(std::string(1, static_cast<char>(level))) + block), "00");
}

// 1.00 of kind 8 for account 7.
const std::string kRecord =
    " 00000000 0000 07000000 08 6400000000000000 0100 02000000 03 04000000 0500 00 00 ";
const std::string kOldTransaction = "2200" + kRecord;
const std::string kNewTransaction = "3300" + kRecord + "00 0900000000000000 0000000000000000";

TEST(CardServer, TakesEachFormOnlyAtItsOwnLevels) {
  const struct {
    std::string request;
    int first;
    int last;
  } forms[] = {
      {"05 09000000 01 0200", 16, 20},
      {"05 0900000000000000 01 0200", 21, 23},
      {"05 0900000000000000 01 0200 0000 0000", 29, 31},
      {"12 0900000000000000", 21, 31},
      {"1B 0900000000000000", 22, 31},
      {"1A 0900000000000000", 21, 23},
      {"1A 0900000000000000 01 00000000000000", 29, 31},
      {"3E 09000000 410002", 16, 20},
      {"3E 0900000000000000 410002", 21, 31},
      {"44" + kOldTransaction, 16, 23},
      {"44" + kNewTransaction, 29, 31},
      {"C2 00000000 01000000" + kNewTransaction, 29, 31},
      {"C2 00000000 02000000" + kNewTransaction, 0, 0},
  };
  for (const int level : {16, 20, 21, 22, 23, 29, 30, 31}) {
    for (const auto& [request, first, last] : forms) {
      SCOPED_TRACE(request + " at " + std::to_string(level));
      CardServer server("WBX");
      server.PutCard({.code = 9});
      SetLevel(level);
      const bool fits = first <= level && level <= last;
      EXPECT_EQ(Send(request).starts_with("00"), fits);
      EXPECT_EQ(server.Violations().empty(), fits);
      EXPECT_TRUE(fits || server.Entries().empty());
    }
  }
}

TEST(CardServer, WantsALevelOnEveryNewConnection) {
  CardServer server("WBX");
  EXPECT_EQ(Send("44" + kOldTransaction), "01");
  SetLevel(23);
  EXPECT_EQ(Send("44" + kOldTransaction), "00 00");
  server.DropConnection();
  EXPECT_EQ(Send("44" + kOldTransaction), "01");
  EXPECT_EQ(server.Violations().size(), 2U);
  EXPECT_THAT(server.Entries(), testing::ElementsAre(sim::LedgerEntry{7, 8, 100, 1, 2, 3, 4, 5}));
}

TEST(CardServer, FaultsStrikeTheirCallBeforeOrAfterItsEffect) {
  const struct {
    Fault fault;
    std::string answer;
    bool posts;
    bool stays_connected;
  } cases[] = {
      {Fault::CallFails(), "failed", false, true},
      {Fault::DropsBefore(), "failed", false, false},
      {Fault::DropsAfter(), "failed", true, false},
      {Fault::DropsOnceAnswered(), "00 00", true, false},
      {Fault::EmptyAnswer(), "", true, true},
      {Fault::CutShort(), "00", true, true},
      {CardServer::AnswerCode(5), "05", false, true},
  };
  for (const auto& [fault, answer, posts, stays_connected] : cases) {
    SCOPED_TRACE(fault.name);
    CardServer server("WBX");
    server.FailCall(2, fault);
    SetLevel(23);
    EXPECT_EQ(Send("44" + kOldTransaction), answer);
    EXPECT_EQ(server.CurrentBalances().size(), posts ? 1U : 0U);
    EXPECT_EQ(IsConnectedTo("WBX"), stays_connected);
    EXPECT_TRUE(server.FaultsFired());
    server.FailCall(1, fault);
    EXPECT_FALSE(server.FaultsFired());
  }
}

}  // namespace
}  // namespace quib::test
