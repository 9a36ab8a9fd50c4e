// Many host threads at once, on a connection that keeps dropping.

#include <array>
#include <thread>

#include "sim/restaurant/restaurant.h"
#include "tests/support/support.h"
#include "wbx/tramex_contract.h"

namespace quib::sim {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 32;
constexpr int kRoundsBetweenDrops = 16;  // Of one thread.

// Each thread serves a guest of its own, and no two orders have the same discount for one card.
int64_t CardOf(int guest) { return 2000 + guest; }
int32_t AccountOf(int guest) { return 600 + guest; }
int PercentOf(int guest) { return 10 + guest; }
int64_t SumOf(int guest, int round) { return 100 * (1 + guest * kRounds + round); }
int64_t DiscountOf(int guest, int round) { return -SumOf(guest, round) * PercentOf(guest) / 100; }

std::string OrderOf(int guest, int round) {
  return R"(<Order><Session uni="1"><Dish id="101" uni="2" quantity="1000" price=")" +
         std::to_string(SumOf(guest, round)) + R"("/></Session></Order>)";
}

Check CheckOf(int guest, int round) {
  const int64_t paid = SumOf(guest, round) + DiscountOf(guest, round);
  return {.station = kTill.ident,
          .properties = {{"CheckNum", round}},
          .sessions = {{.lines = {LoyaltyLine(3, CardOf(guest), AccountOf(guest),
                                              DiscountOf(guest, round))}}},
          .pay_lines = {CardPayment(kCardMoney, CardOf(guest), AccountOf(guest), paid)},
          .currency_lines = {{.currency = kCardMoney, .properties = {{"BasicSum", paid}}}}};
}

// What one thread was told had succeeded.
struct Tally {
  int orders = 0;
  int checks = 0;
  std::vector<LedgerEntry> entries;
};

// A request that is overtaken by a drop is refused. Until the module has heard of that drop it
// cannot know why, so the caller lets it hear before going on.
bool Succeeds(const std::function<int32_t()>& call) {
  try {
    EXPECT_EQ(call(), 0);
    return true;
  } catch (const ForeignException& exception) {
    EXPECT_EQ(exception.record().code, platform::kInterfacedExceptionCode) << exception.Message();
    tramex::WaitForEvents();
    return false;
  }
}

bool Price(const Instance& instance, int guest, int round) {
  const std::string card = std::to_string(CardOf(guest));
  SimpleTransactionRequest request{kTill.ident, card, OrderOf(guest, round)};
  if (!Succeeds([&] { return instance.SimpleTransaction(request); })) {
    EXPECT_EQ(request.order, OrderOf(guest, round));
    return false;
  }
  EXPECT_THAT(request.order,
              testing::HasSubstr("amount=\"" + std::to_string(DiscountOf(guest, round)) +
                                 "\" cardCode=\"" + card + '"'));
  return true;
}

void Serve(const Instance& instance, int guest, int round, Tally& tally) {
  if (Price(instance, guest, round)) ++tally.orders;
  if (!Succeeds([&] { return instance.CheckTransaction(CheckOf(guest, round)); })) return;
  ++tally.checks;
  const int32_t account = AccountOf(guest);
  const int64_t discount = DiscountOf(guest, round);
  const int64_t paid = SumOf(guest, round) + discount;
  tally.entries.insert(tally.entries.end(),
                       {{account, 2, discount}, {account, 1, -paid}, {account, 8, paid}});
}

class Load : public testing::TestWithParam<ProtocolOffer> {};

TEST_P(Load, EveryOrderGetsItsOwnDiscountAndTheLedgerHoldsTheChecksThatSucceeded) {
  // The instances learn their discount from the first card, so that is shared among threads too.
  Restaurant restaurant({.offer = GetParam(), .discount_code = 0, .instances = 2});
  CardServer& server = restaurant.server();
  std::map<int64_t, DiscountRule> rules;
  for (int guest = 0; guest <= kThreads; ++guest) {
    server.PutCard({.code = CardOf(guest),
                    .discount = kLoyaltyDiscount.code,
                    .max_sum = 1'000'000,
                    .account = AccountOf(guest)});
    rules[CardOf(guest)].percent = PercentOf(guest);
  }
  server.SetService(DiscountService(rules));
  restaurant.Configure(3);

  // The end of any instance takes the list of card servers away from all the others.
  std::jthread third_instance([&](const std::stop_token& stop) {
    do {
      Price(restaurant.module().Attach(3), kThreads, 0);
    } while (!stop.stop_requested());
  });

  // A drop never cuts off the answer to a request that the server has taken. No client could then
  // tell whether its packet was posted.
  std::array<Tally, kThreads> tallies;
  test::OnThreads(kThreads, [&](int guest) {
    for (int round = 0; round < kRounds; ++round) {
      Serve(restaurant.instance(1 + guest % 2), guest, round, tallies[static_cast<size_t>(guest)]);
      if (round % kRoundsBetweenDrops == 2 * guest) server.DropConnection();
    }
  });
  third_instance = {};

  std::vector<LedgerEntry> expected;
  int succeeded = 0;
  for (const Tally& tally : tallies) {
    expected.insert(expected.end(), tally.entries.begin(), tally.entries.end());
    succeeded += tally.orders + tally.checks;
  }
  EXPECT_EQ(server.CurrentBalances(), BalancesOf(expected));
  EXPECT_EQ(server.Entries().size(), expected.size());

  // A drop costs each thread one call at most.
  constexpr int kDrops = kThreads * kRounds / kRoundsBetweenDrops;
  EXPECT_GE(succeeded, kThreads * (2 * kRounds - kDrops));
  RecordProperty("succeeded", succeeded);

  tramex::WaitForEvents();
  for (const int number : {1, 2}) EXPECT_TRUE(Price(restaurant.instance(number), 0, 0));
  EXPECT_EQ(restaurant.host().LiveReferences(), 1);
  EXPECT_EQ(restaurant.host().LiveStrings(), 0);
}

INSTANTIATE_TEST_SUITE_P(, Load,
                         testing::Values(ProtocolOffer{.level = 20, .kernel_version = 13},
                                         ProtocolOffer{.level = 31}),
                         [](const auto& test) {
                           return "AtLevel" + std::to_string(test.param.level);
                         });

// Any call opens a connection, whoever in the process makes it, and sets no level on it.
void ReconnectUnasked(CardServer& server) {
  const InstanceHandle module = platform::FindLoadedLibrary("QUIB");
  const ShortString<> name(server.name());
  TVarRec* no_results = nullptr;
  server.FailCall(1, Fault::CallFails());
  quib::tramex::entry::RPCExecWArgsVarRec(module, name.length_byte(), name.length_byte(), nullptr,
                                          0, &no_results, -1, nullptr);
}

// Under load this takes three threads and bad luck.
TEST(DropDuringHandshake, IsNotForgottenWhenAnotherCallHasReconnected) {
  Restaurant restaurant;
  CardServer& server = restaurant.server();
  server.DropConnection();
  tramex::WaitForEvents();
  server.FailCall(2, {"", [&](const tramex::Call& set_level, const tramex::Handler& serve) {
                        tramex::Reply reply = serve(set_level);
                        server.DropConnection();
                        tramex::WaitForEvents();
                        ReconnectUnasked(server);
                        return reply;
                      }});
  tInterfaceEventInfo info{};
  const auto ask = [&] {
    return restaurant.instance().GetCardEventInfo(kTill.ident, "1001", info);
  };
  EXPECT_FALSE(Succeeds(ask));
  EXPECT_TRUE(server.FaultsFired());
  EXPECT_TRUE(Succeeds(ask));
}

}  // namespace
}  // namespace quib::sim
