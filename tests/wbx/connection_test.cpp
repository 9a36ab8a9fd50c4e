#include "wbx/connection.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/self_name.h"
#include "runtime/exceptions.h"
#include "sim/card_server/card_server.h"
#include "sim/faults32/control.h"
#include "tests/wbx/client_fixture.h"
#include "wbx/card_query.h"
#include "wbx/codes.h"
#include "wbx/server_errors.h"

namespace quib::test {
namespace {

using sim::tramex::DropConnection;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kAskOffer = "WBXGetMaxProtocol('till')";

Values Integers(const std::vector<int32_t>& numbers) {
  Values values;
  for (const int32_t number : numbers) values.push_back(Value::Integer(number));
  return values;
}

class Connection : public ClientTest {
 protected:
  ScriptedServer server_;
};

TEST_F(Connection, TheHandshakeChoosesTheLevelAndTheWayToSetIt) {
  const struct {
    std::vector<int32_t> offer;
    bool asks_utf8;
    int32_t level;
    std::string second_call;
    int32_t max_level;
    bool utf8 = false;
  } cases[] = {
      {{CServId, 16, 14}, false, 16, Command("02 1000 01"), 16},
      {{CServId, 23, 14}, false, 23, Command("02 1700 01"), 23},
      {{CServId, 24, 14}, false, 23, Command("02 1700 01"), 24},
      {{CServId, 28, 14}, false, 23, Command("02 1700 01"), 28},
      {{CServId, 29, 14}, false, 29, Command("02 1D00 01"), 29},
      {{CServId, 30, 14, 1}, true, 30, Command("02 1E00 01"), 30, true},
      {{CServId, 31, 14, 1}, false, 31, Command("02 1F00 01 0000 00"), 31},
      {{CServId, 40, 15, 1}, true, 31, Command("02 1F00 01 0000 01"), 40, true},
      {{CServId, 31, 14, 2}, true, 31, Command("02 1F00 01 0000 00"), 31},
      {{CServId, 31, 14}, true, 31, Command("02 1F00 01 0000 00"), 31},
      {{CServId, 31, 13}, false, 30, "WBXSetProtocol(30, 1, 'till')", 30},
      {{CServId, 22}, false, 22, "WBXSetProtocol(22, 1, 'till')", 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.offer));
    const int32_t kernel = c.offer.size() > 2 ? c.offer[2] : 1;
    server_.WillReturn(Integers(c.offer));
    server_.WillReturn({kernel < 14 ? Value::Integer(0) : Value::Text(Hex("00"))});
    params_.UTF8Support = c.asks_utf8;
    WBXInit(kServer, params_);

    EXPECT_THAT(server_.TakeCalls(), ElementsAre(kAskOffer, c.second_call));
    EXPECT_EQ(params_.ProtocolRequested, c.level);
    EXPECT_EQ(params_.MaxServerProtocol, c.max_level);
    EXPECT_EQ(params_.Wbx_trmxVersion, kernel);
    EXPECT_EQ(params_.UTF8Support, c.utf8);
    EXPECT_EQ(Reported(3818).size(), c.max_level != c.offer[1] ? 1U : 0U);
  }
}

TEST_F(Connection, AClientWithoutANameGoesByTheModulesFile) {
  tWBXParams params{.timeout = 1234};
  server_.WillOpenAt(31);
  sim::tramex::StartRecording();
  WBXInit(kServer, params);
  const auto calls = sim::tramex::StopRecording();
  EXPECT_EQ(params.InstanceName.view(), GetModuleSelfName());
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_THAT(calls[0].arguments, ElementsAre(Value::ShortText(GetModuleSelfName())));
  EXPECT_EQ(calls[1].timeout_ms, 1234U);

  params.timeout = -1;
  EXPECT_THROW(WBXInit(kServer, params), RangeError);
}

TEST_F(Connection, AFailedHandshakeRaisesAndLeavesTheRecordAsItWas) {
  const struct {
    std::vector<Values> replies;
    const char* message;
  } cases[] = {
      {{Integers({CServId + 1, 31})}, "TVNERR(3811):WBX:Illegal server ident"},
      {{Integers({CServId, 15})},
       "TVNERR(3812):WBX:Server protocol version is too low (15). 16 needed"},
      {{Integers({CServId})}, "Value out of range"},
      {{{Value::Text("WBX1")}}, "illegal type for integer"},
      {{Integers({CServId, 22}), Integers({1})},
       R"(TVNERR(3813):Cards: Server error "Protocol version not supported"(1))"},
      {{Integers({CServId, 22, 14}), {Value::Text("")}},
       R"x(TVNERR(3814):WBX: Unknown server error running function "WBXAnyOperation(WBXSetProtocol)")x"},
  };
  server_.Open(params_, 29);
  for (const bool marks_lost : {false, true}) {
    sim::faults32::LoseRaiseMarks(marks_lost);
    for (const auto& c : cases) {
      for (const Values& reply : c.replies) server_.WillReturn(reply);
      EXPECT_EQ(Thrown([&] { WBXInit(kServer, params_); }).message, c.message);
      EXPECT_EQ(params_.ProtocolRequested, 29);
      EXPECT_EQ(params_.MaxServerProtocol, 29);
    }
  }
}

TEST_F(Connection, AnAnswerCodeIsReportedAndRaisesOnlyOnRequest) {
  const struct {
    const char* answer;
    int32_t code;
    const char* text;
  } cases[] = {
      {"05 AA", 3813, R"(Cards: Server error "Another chanel already have CAHost access"(5))"},
      {"08", 3813, R"(Cards: Server error ""(8))"},
      {"13", 3813, R"(Cards: Server error "Card usage denied"(19))"},
      {"14", 3813, R"(Cards: Server error "Error 20"(20))"},
      {"C8", 3813, R"(Cards: Server error "Error 200"(200))"},
      {"", 3814, R"x(WBX: Unknown server error running function "WBXAnyOperation(Mine)")x"},
  };
  server_.Open(params_, 31);
  for (const auto& c : cases) {
    server_.WillAnswer(c.answer);
    EXPECT_EQ(RunWBXAnyOperation(kServer, params_, 0x70, "ab", "Mine", false), Hex(c.answer));
    EXPECT_THAT(server_.TakeCalls(), ElementsAre(Command("70 61 62")));
    EXPECT_THAT(Reported(c.code), ElementsAre(c.text));
  }
  for (const auto& c : cases) {
    server_.WillAnswer(c.answer);
    EXPECT_EQ(Thrown([&] { RunWBXAnyOperation(kServer, params_, 0x70, "", "Mine", true); }).message,
              ErrorMessageForException(c.code, c.text));
  }
}

TEST_F(Connection, ALostServerIsOpenedAgainButNotByTheCallsThatOpenIt) {
  server_.Open(params_, 23);
  DropConnection(kServer);
  server_.WillOpenAt(23);
  server_.WillReturn(Integers({7}));
  EXPECT_EQ(GetInteger(RunWBXRPC(kServer, params_, "Mine", {5}, false)[0]), 7);
  EXPECT_THAT(server_.TakeCalls(), ElementsAre(kAskOffer, Command("02 1700 01"), "Mine(5)"));

  const std::function<void()> opening_calls[] = {
      [&] { RunWBXRPC(kServer, params_, "wbxsetprotocol", {}, false); },
      [&] { RunWBXRPC(kServer, params_, "WBXANYOPERATION", {"\x01"}, false); },
      [&] { RunWBXAnyOperation(kServer, params_, CQSetProt, "", "Mine", true); },
      [&] { EXPECT_EQ(RequestProtocol(kServer, params_), 23); },
  };
  for (const auto& call : opening_calls) {
    DropConnection(kServer);
    server_.WillAnswer("00");
    call();
    EXPECT_EQ(server_.TakeCalls().size(), 1U);
  }
  EXPECT_FALSE(IsInitFunctions("WBXAnyOperation", {}));
  EXPECT_FALSE(IsInitFunctions("WBXAnyOperation", {""}));
  EXPECT_FALSE(IsInitFunctions("WBXAnyOperation", {"\x03"}));
  EXPECT_FALSE(IsInitFunctions("WBXGetMsg", {"\x02"}));
}

TEST_F(Connection, ReadyMadeBytesAreNotSentAtAnotherLevel) {
  server_.Open(params_, 31);
  DropConnection(kServer);
  server_.WillOpenAt(23);
  EXPECT_THAT(Thrown([&] { RunWBXAnyOperation(kServer, params_, 0x70, "", "Mine", true); }).message,
              HasSubstr("from 31 to 23"));
  EXPECT_THAT(server_.TakeCalls(), ElementsAre(kAskOffer, Command("02 1700 01")));
  EXPECT_EQ(params_.ProtocolRequested, 23);
}

TEST_F(Connection, AHandshakeThatBrokeOffIsMadeAgainThoughTheConnectionStands) {
  server_.Open(params_, 31);
  DropConnection(kServer);
  server_.WillReturn(Integers({CServId, 23, 14}));
  server_.WillReply({.failure = sim::tramex::Failure::OfServer(500, "busy")});
  EXPECT_THROW(OpenServer(kServer, params_), eRPCRunCdeclException);

  server_.WillOpenAt(23);
  EXPECT_EQ(OpenServer(kServer, params_).level(), 23);
}

TEST_F(Connection, AnOutdatedCopyFollowsTheLevelThatAnotherOwnerAgreed) {
  server_.Open(params_, 31);
  tWBXParams other = params_;
  DropConnection(kServer);
  server_.Open(other, 20);
  EXPECT_EQ(OpenServer("wbx", params_).level(), 20);
  EXPECT_THAT(server_.TakeCalls(), IsEmpty());

  // The server may keep a level for each client name.
  other.InstanceName = "bar";
  server_.WillOpenAt(21);
  EXPECT_EQ(OpenServer(kServer, other).level(), 21);
}

TEST_F(Connection, AHandshakeWaitsForTheRequestsUnderWayWhichDoNotWaitForEachOther) {
  server_.Open(params_, 31);
  server_.WillOpenAt(23);
  tWBXParams other = params_;
  std::atomic<bool> request_is_over = false;
  std::thread opener;
  {
    const OpenServer request(kServer, params_);
    std::thread([&] { EXPECT_EQ(OpenServer(kServer, other).level(), 31); }).join();
    opener = std::thread([&] {
      WBXInit(kServer, other);
      EXPECT_TRUE(request_is_over);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    request_is_over = true;
  }
  opener.join();
}

using Reconnection = ClientTest;

TEST_F(Reconnection, NoThreadSendsTheFormOfALevelThatAnotherHasReplaced) {
  sim::CardServer server(kServer);
  server.PutCard({.code = 1001, .account = 77});
  WBXInit(kServer, params_);
  OnThreads(4, [&](int thread) {
    tWBXParams params = params_;
    for (size_t i = 0; i < 60; ++i) {
      if (thread == 0) {
        server.Offer({.level = std::array{20, 23, 31}[i % 3]});
        WBXInit(kServer, params);
      }
      tWBXCardInfo card;
      EXPECT_NO_THROW(WBXOneCard(kServer, params, 1001, 1, card, 1));
      EXPECT_EQ(card.Account, 77);
    }
  });
  EXPECT_THAT(server.Violations(), IsEmpty());
}

}  // namespace
}  // namespace quib::test
