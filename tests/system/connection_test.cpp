// How instances come by their card server, lose it and share it.
#include <atomic>
#include <chrono>
#include <future>

#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;
using namespace std::chrono_literals;

class Connection : public SystemTest {
 protected:
  Lines RequestsOfAQuery(int number) { return RequestsOfAQuery(instance(number)); }
  static Lines RequestsOfAQuery(const Instance& asked) {
    return RequestsOf([&] {
      tInterfaceEventInfo info{};
      EXPECT_EQ(asked.GetCardEventInfo(kTill.ident, "1001", info), 0);
      EXPECT_EQ(info.Holder.view(), "Ann");
    });
  }

  const Lines negotiated_{"handshake", "level", "card"};
  const Lines direct_{"card"};
};
QUIB_AT_EVERY_LEVEL(Connection);

// The kernel holds 31 characters of a name. Cut, a name could reach another server, and only from
// some threads, so it goes nowhere.
TEST_P(Connection, ANameThatTheKernelCannotHoldIsRefused) {
  Open({.instances = 0});
  const std::string too_long = std::string(kCardServerName) + std::string(27, 'S');
  restaurant().Configure(1);
  host().SetOwnParameter(1, kServerNameParameter, too_long);
  EXPECT_THAT(CallsOf([&] {
                restaurant().Attach(1);
                tInterfaceEventInfo info{};
                const ExceptionDescription refusal =
                    Thrown([&] { instance().GetCardEventInfo(kTill.ident, "1001", info); });
                EXPECT_EQ(refusal.class_name, "tInterfacedException");
                EXPECT_EQ(refusal.message,
                          "The server name \"" + too_long + "\" is longer than 31 characters");
                EXPECT_EQ(FailedPricing(TypicalOrder()).message, refusal.message);
              }),
              testing::IsEmpty());
}

TEST_P(Connection, AServerThatIsDownAtTheStartIsTriedAgainAtEachCall) {
  Open({.instances = 0});
  server().GoDown();
  restaurant().Configure(1);
  restaurant().Attach(1);
  EXPECT_EQ(FailedPricing(TypicalOrder()).class_name, "eRPCRunCdeclException");
  Thrown([&] { instance().CheckTransaction(TypicalCheck()); });

  server().ComeUp();
  EXPECT_EQ(RequestsOfAQuery(1), negotiated_);
  EXPECT_EQ(RequestsOfAQuery(1), direct_);
  EXPECT_EQ(server().Level(), level());
}

TEST_P(Connection, EachInstanceNegotiatesForItselfAtFirstAndAfterEachDisconnection) {
  EXPECT_EQ(RequestsOf([&] { Open({.instances = 2}); }),
            (Lines{"handshake", "level", "handshake", "level"}));
  EXPECT_EQ(RequestsOfAQuery(2), direct_);

  // The second instance finds the server connected again, with or without having been told.
  for (const bool event_is_late : {false, true}) {
    SCOPED_TRACE(event_is_late);
    server().Offer({.level = event_is_late ? 21 : 29});
    sim::tramex::HoldEvents(event_is_late);
    server().DropConnection();
    if (!event_is_late) sim::tramex::WaitForEvents();
    for (const int number : {1, 2}) EXPECT_EQ(RequestsOfAQuery(number), negotiated_);
    for (const int number : {1, 2}) EXPECT_EQ(RequestsOfAQuery(number), direct_);
    sim::tramex::HoldEvents(false);
  }
}

TEST_P(Connection, AnInstanceStillHearsOfDisconnectionsWhenAnotherHasGone) {
  Open({.instances = 2});
  restaurant().Detach(1);
  RequestsOfAQuery(2);
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 1U);
  restaurant().Detach(2);
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 0U);
}

// The kernel ends the subscriptions of an object in the whole process, and a host may load the
// library twice, under two names.
TEST_P(Connection, EachCopyOfTheLibraryHearsOfDisconnectionsUntilItsOwnListEnds) {
  Open();
  const LibraryCopy copy;
  sim::Module second_copy(host(), copy.name());
  restaurant().Configure(2);
  const Instance other = second_copy.Attach(2);
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 2U);

  // The second copy has to hear of the drop, as the first opens the connection again.
  restaurant().Detach(1);
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 1U);
  server().DropConnection();
  sim::tramex::WaitForEvents();
  restaurant().Attach(1);
  EXPECT_EQ(RequestsOfAQuery(other), negotiated_);
}

TEST_P(Connection, AChangeOfLevelInTheMiddleOfACheckPostsItOnceOrNotAtAll) {
  Open();
  server().Offer({.level = level() < 29 ? 31 : 23});
  server().FailCall(1, Fault::DropsOnceAnswered());
  try {
    instance().CheckTransaction(TypicalCheck());
  } catch (const ForeignException&) {
    EXPECT_EQ(server().Entries().size(), 0U);
    instance().CheckTransaction(TypicalCheck());
  }
  EXPECT_EQ(server().Entries().size(), 4U);
}

TEST_P(Connection, ADisconnectionIsHandledWhileAnyCallIsUnderWay) {
  for (size_t n = 1; n <= 5; ++n) {  // Handshake, level, card, receipt, image.
    SCOPED_TRACE(n);
    Open({.discount_code = 0});
    server().DropConnection();
    sim::tramex::WaitForEvents();
    std::future<void> handled;
    const auto drop_and_wait = [&](const sim::tramex::Call& call,
                                   const sim::tramex::Handler& serve) {
      sim::tramex::Reply reply = serve(call);
      server().DropConnection();
      handled = std::async(std::launch::async, sim::tramex::WaitForEvents);
      EXPECT_EQ(handled.wait_for(20s), std::future_status::ready);
      return reply;
    };
    server().FailCall(n, {"the event arrives during the call", drop_and_wait});
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
    EXPECT_TRUE(server().FaultsFired());
  }
}

// Ends the list of card servers while the kernel's thread is on its way into the disconnection
// handler, and the kernel does not wait for it.
TEST(Connections, OutliveAKernelThatDoesNotWaitForItsHandlers) {
  const sim::tramex::KernelThatDoesNotWait kernel(/*lagging=*/true);
  Restaurant restaurant({.instances = 0});
  restaurant.Configure(1);
  for (int round = 0; round < 10; ++round) {
    restaurant.Attach(1);
    restaurant.server().DropConnection();
    sim::tramex::WaitForAHandlerToBegin();
    restaurant.Detach(1);
  }
  sim::tramex::WaitForEvents();
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 0U);
  restaurant.Attach(1);
  EXPECT_EQ(restaurant.Price(TypicalOrder(), kAnnsCard), AnnsPricedOrder());
}

// A drop may overtake any request, so calls may fail and the server may see one without a level.
TEST(Connections, SurviveThreadsDisconnectionsAndInstancesThatComeAndGo) {
  Restaurant restaurant({.discount_code = 0});
  restaurant.Configure(2);
  const std::function<void()> jobs[] = {
      [&] { EXPECT_EQ(restaurant.Price(TypicalOrder(), kAnnsCard), AnnsPricedOrder()); },
      [&] { restaurant.instance().CheckTransaction(TypicalCheck()); },
      [&] { EXPECT_EQ(restaurant.instance().GetErrorMessageFormat(13), "Bad parameters"); },
      [&] {
        restaurant.module().Attach(2);
        restaurant.server().DropConnection();
      }};
  std::atomic<int> busy = 2;
  OnThreads(4, [&](int thread) {
    for (int round = 0; thread < 2 ? round < 50 : busy > 0; ++round) {
      try {
        jobs[thread]();
      } catch (const ForeignException& failure) {
        EXPECT_LT(thread, 2) << failure.Message();
      }
    }
    if (thread < 2) --busy;
  });
  sim::tramex::WaitForEvents();
  EXPECT_EQ(restaurant.Price(TypicalOrder(), kAnnsCard), AnnsPricedOrder());
}

}  // namespace
}  // namespace quib::test
