// Runs each road with its first, second, ... last outside call spoilt, in every way there is.
//
// A lock that a failure leaves held shows as a hang: the call that follows never returns.

#include <memory>
#include <string>
#include <tuple>

#include "runtime/scope.h"
#include "sim/faults32/control.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tasker32/control.h"
#include "tests/support/support.h"
#include "tests/system/fixture.h"

namespace quib::sim {
namespace {

using testing::AnyOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kAnn = std::to_string(kAnnsCard);
constexpr int32_t kCardRefused = 12;  // The host's result for a card that the server refuses.

// Wherever else it comes it raises, as 5 does; but a card query answered so raises nothing.
Fault NoAccess() { return CardServer::AnswerCode(test::kNoAccess); }

// What a road answers, without raising, to a card that the server does not show whole: that it
// will not show at all (NoAccess), or that comes cut short.
struct Unshown {
  int32_t result;
  std::string text;
};

struct Road {
  std::string name;
  // `text` is what the host or the station holds, before the call and after it.
  int32_t (*run)(Restaurant& restaurant, std::string& text);
  std::string before;
  // Of a call that succeeds: a piece of its text, and all that it posts.
  std::string telltale;
  Balances posts;
  RestaurantOptions options;
  bool calls_station = false;
  bool posts_before_pricing = false;
  // What the road answers when the spoilt call was a card query.
  std::optional<Unshown> unshown;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

int32_t AskForCard(Restaurant& restaurant, std::string& text) {
  tInterfaceEventInfo info{};
  const int32_t result = restaurant.instance().GetCardEventInfo(kTill.ident, kAnn, info);
  text = result == 0 ? std::string(info.Holder.view()) + " of " + std::to_string(info.AccountIdent)
                     : "refused: " + std::string(info.ServerErrorText.view());
  return result;
}

int32_t AskForDiscountLevels(Restaurant& restaurant, std::string& text) {
  const std::string account = '\3' + std::to_string(kAnnsAccount);
  return restaurant.instance().GetCardAddInfo(kTill.ident, citDiscLevels, account, text);
}

template <int32_t kAccount>
int32_t Transact(Restaurant& restaurant, std::string& order) {
  SimpleTransactionRequest request{kTill.ident, kAnn, order, kAccount, /*kind=*/1, /*sum=*/-500};
  const OnExit read_back([&] { order = request.order; });
  return restaurant.instance().SimpleTransaction(request);
}

template <bool kByOperation>
int32_t RepriceAtStation(Restaurant& restaurant, std::string& order) {
  restaurant.station().PutOrder(order);
  const OnExit read_back([&] { order = restaurant.station().Order(); });
  Boolean allow;
  std::string nothing;
  return kByOperation
             ? restaurant.instance().OnDoOperation(kTill.ident, 420, allow)
             : restaurant.instance().GetCardAddInfo(kTill.ident, citCallFromCash, kAnn, nothing);
}

int32_t CloseCheck(Restaurant& restaurant, std::string&) {
  return restaurant.instance().CheckTransaction(TypicalCheck());
}

// Needs nothing of its card's figures: it gives back what the card was charged.
int32_t DeleteCheck(Restaurant& restaurant, std::string&) {
  Check check = TypicalCheck();
  check.deleted = true;
  return restaurant.instance().CheckTransaction(check);
}

// The typical check with one more steak that carries the module's own dish discount.
int32_t CloseCheckWithOwnDishDiscount(Restaurant& restaurant, std::string&) {
  Check check = TypicalCheck();
  check.sessions[0].lines.push_back(
      {.ident = kSteak.ident,
       .discounts = {{.dictionary = kDiscounts,
                      .ident = kLoyaltyDiscount.ident,
                      .properties = {{"CalcAmount", -100}, {"State", 1}}}}});
  return restaurant.instance().CheckTransaction(check);
}

std::vector<Road> Roads() {
  const std::string order = TypicalOrder();
  std::string outdated = order;
  outdated.insert(outdated.find("</Session>"),
                  R"(<Discount id="31" uni="9" amount="-1" cardCode="1001"><Interface id="77"/>)"
                  "</Discount>");
  const std::string discount = R"(amount="-760" cardCode="1001")";
  // The order as the module writes it back unpriced, without a line break at its end.
  std::string unpriced = test::Written("\n" + order);
  unpriced.resize(unpriced.size() - 2);
  return {
      {.name = "CardInformation",
       .run = AskForCard,
       .telltale = "Ann of 501",
       .unshown = Unshown{kCardRefused, "refused: Unsufficient access level"}},
      {"DiscountLevels", AskForDiscountLevels, "held", "Gold\r\n900\r\n"},
      {"Pricing", Transact<0>, order, discount},
      {.name = "PricingByDishWithTheCardsDiscount",
       .run = Transact<0>,
       .before = order,
       .telltale = R"(<Discount id="31" amount="-450")",
       .options = {.mode = DiscountMode::kDish, .discount_code = 0},
       // The card teaches no discount, and the order goes back as it came.
       .unshown = Unshown{0, unpriced}},
      {.name = "RepricingOperation",
       .run = RepriceAtStation<true>,
       .before = outdated,
       .telltale = discount,
       .calls_station = true},
      {.name = "RepricingForCard",
       .run = RepriceAtStation<false>,
       .before = order,
       .telltale = discount,
       .calls_station = true},
      {.name = "SimpleTransaction",
       .run = Transact<kAnnsAccount>,
       .before = order,
       .telltale = discount,
       .posts = {{{kAnnsAccount, 1}, {-500}}},
       .posts_before_pricing = true},
      {.name = "ClosedCheck",
       .run = CloseCheck,
       .posts = {{{kAnnsAccount, 1}, {-6840}},
                 {{kAnnsAccount, 2}, {-760}},
                 {{kAnnsAccount, 7}, {342}},
                 {{kAnnsAccount, 8}, {6840, {{20, 1140}}}}}},
      {.name = "ClosedCheckLearningTheDiscount",
       .run = CloseCheck,
       .posts = {{{kAnnsAccount, 1}, {-6840}},
                 {{kAnnsAccount, 2}, {-760}},
                 {{kAnnsAccount, 7}, {342}},
                 {{kAnnsAccount, 8}, {6840, {{20, 1140}}}}},
       .options = {.discount_code = 0}},
      {.name = "DeletedCheck",
       .run = DeleteCheck,
       .posts = {{{kAnnsAccount, 4}, {6840}},
                 {{kAnnsAccount, 5}, {760}},
                 {{kAnnsAccount, 7}, {-342}},
                 {{kAnnsAccount, 8}, {-6840, {{20, -1140}}}}}},
      {.name = "DeletedCheckLearningTheDiscount",
       .run = DeleteCheck,
       .posts = {{{kAnnsAccount, 4}, {6840}},
                 {{kAnnsAccount, 5}, {760}},
                 {{kAnnsAccount, 7}, {-342}},
                 {{kAnnsAccount, 8}, {-6840, {{20, -1140}}}}},
       .options = {.discount_code = 0}},
      {.name = "ClosedCheckWithOwnDishDiscountLearningTheDiscount",
       .run = CloseCheckWithOwnDishDiscount,
       .posts = {{{kAnnsAccount, 1}, {-6840}},
                 {{kAnnsAccount, 2}, {-860}},
                 {{kAnnsAccount, 7}, {342}},
                 {{kAnnsAccount, 8}, {6840, {{20, 1140}}}}},
       .options = {.discount_code = 0}},
      {.name = "ClosedCheckWithOwnDishDiscount",
       .run = CloseCheckWithOwnDishDiscount,
       .posts = {{{kAnnsAccount, 1}, {-6840}},
                 {{kAnnsAccount, 2}, {-860}},
                 {{kAnnsAccount, 7}, {342}},
                 {{kAnnsAccount, 8}, {6840, {{20, 1140}}}}}},
  };
}

// One way for the n-th call to someone to go wrong.
struct Way {
  std::string name;
  std::function<void(size_t n)> arm;
  std::function<bool()> disarm;  // False when the road made fewer than n calls.
  bool reaches_station = false;
  bool takes_effect = false;  // The request is served, whatever the module hears of it.
  // What the spoilt call asked for (test::RequestOf); empty until a call is spoilt.
  std::shared_ptr<const std::string> spoilt = std::make_shared<const std::string>();

  bool Is(const Fault& fault) const { return name.ends_with(fault.name); }
};

Way HostRaises(Host& host) {
  return {"the host raises", [&](size_t n) { host.RaiseOnCall(static_cast<int64_t>(n)); },
          [&] {
            const OnExit call_off([&] { host.RaiseOnCall(0); });
            return host.FaultFired();
          }};
}

Fault TasksRunOut() {
  return {"no later task starts", [](const tramex::Call& call, const tramex::Handler& serve) {
            tasker32::RefuseTasks(true);
            return serve(call);
          }};
}

// The module does not read what a card server answers to a receipt document, but the code 4 alone,
// so the server must not answer a document that it refuses otherwise with the image of an earlier
// one (operators-guide). This one takes the document, whatever code it answers.
Fault TakesAReceiptAllTheSame(Fault fault) {
  return {fault.name, [fault](const tramex::Call& call, const tramex::Handler& serve) {
            if (test::RequestOf(call) == "receipt") serve(call);
            return fault.intercept(call, serve);
          }};
}

void AddWays(std::vector<Way>& ways, RemoteServer& peer) {
  const auto add = [&](const Fault& fault, bool takes_effect) {
    auto spoilt = std::make_shared<std::string>();
    const Fault noted{fault.name,
                      [fault, spoilt](const tramex::Call& call, const tramex::Handler& serve) {
                        *spoilt = test::RequestOf(call);
                        return fault.intercept(call, serve);
                      }};
    ways.push_back({peer.name() + ": " + fault.name,
                    [&peer, noted, spoilt](size_t n) {
                      spoilt->clear();
                      peer.FailCall(n, noted);
                    },
                    [&peer] {
                      tasker32::RefuseTasks(false);
                      return peer.FaultsFired();
                    },
                    peer.name() == kStationName, takes_effect, spoilt});
  };
  for (const Fault& fault : {Fault::CallFails(), Fault::KernelRaises(), Fault::DropsBefore()}) {
    add(fault, false);
  }
  for (const Fault& fault : {Fault::DropsAfter(), Fault::DropsOnceAnswered(), Fault::EmptyAnswer(),
                             Fault::CutShort(), Fault::NoResults(), TasksRunOut()}) {
    add(fault, true);
  }
  if (peer.name() == kCardServerName) {
    add(TakesAReceiptAllTheSame(CardServer::AnswerCode(5)), false);
    // A document refused so was not taken.
    add(NoAccess(), false);
  }
}

enum class Connection { kStanding, kDropped, kNeverOpened };

struct Setting {
  ProtocolOffer offer;
  Connection fresh;  // Every fault is tried from this state, and from a standing connection.
};

struct Outcome {
  std::optional<int32_t> result;  // None when the call raised.
  std::string text;
  Balances posted;

  bool succeeded() const { return result == 0; }
};

class FaultSweep : public testing::TestWithParam<std::tuple<Road, Setting>> {
 protected:
  static RestaurantOptions Options() {
    RestaurantOptions options = std::get<Road>(GetParam()).options;
    options.offer = std::get<Setting>(GetParam()).offer;
    return options;
  }

  void SetUp() override {
    server_.PutDiscountLevel(kAnnsAccount, {"Silver", "Gold", 900});
    restaurant_.Price(TypicalOrder(), kBobsCard);
    answer_for_bob_ = DiscountService(DiscountRules())(server_.LastReceipt());

    Prepare(Connection::kStanding);
    sound_ = Run();
    ASSERT_TRUE(sound_.succeeded());
    ASSERT_THAT(sound_.text, HasSubstr(road_.telltale));
    ASSERT_EQ(sound_.posted, road_.posts);
  }

  // A new instance, which has learnt and stored nothing, and a server that still holds the answer
  // to somebody else's order.
  void Prepare(Connection connection) {
    restaurant_.Detach(1);
    if (connection == Connection::kNeverOpened) server_.GoDown();
    restaurant_.Attach(1);
    if (connection == Connection::kNeverOpened) server_.ComeUp();
    if (connection == Connection::kDropped) server_.DropConnection();
    tramex::WaitForEvents();
    server_.PrepareAnswer(answer_for_bob_);
    server_.SetService(DiscountService(DiscountRules()));
  }

  Outcome Run() {
    Outcome outcome{.text = road_.before};
    try {
      outcome.result = road_.run(restaurant_, outcome.text);
    } catch (const HostFault&) {
    } catch (const ForeignException& exception) {
      EXPECT_EQ(exception.record().code, platform::kInterfacedExceptionCode) << exception.Message();
    }
    const std::vector<LedgerEntry> entries = server_.Entries();
    outcome.posted = BalancesOf({entries.begin() + entries_seen_, entries.end()});
    entries_seen_ = std::ssize(entries);

    EXPECT_EQ(faults32::OpenProtocolLevels(), 0);
    EXPECT_EQ(restaurant_.host().LiveReferences(), 1);
    EXPECT_EQ(restaurant_.host().LiveStrings(), 0);
    EXPECT_LE(tramex::SubscriptionCount(), 1U);
    return outcome;
  }

  void Judge(const Outcome& outcome, const Way& way) const {
    const bool card_not_whole =
        *way.spoilt == "card" && (way.Is(NoAccess()) || way.Is(Fault::CutShort()));
    if (road_.unshown && card_not_whole && outcome.result == road_.unshown->result &&
        outcome.text == road_.unshown->text) {
      EXPECT_THAT(outcome.posted, IsEmpty());
      return;
    }
    EXPECT_THAT(outcome.result, AnyOf(Eq(std::nullopt), Eq(0)))
        << "A failure is told by an exception";

    if (way.reaches_station && way.takes_effect) {
      // The station may seem to have no order, or may have taken one and not said so.
      EXPECT_THAT(outcome.text, AnyOf(Eq(road_.before), Eq(sound_.text)));
    } else if (!outcome.succeeded()) {
      EXPECT_EQ(outcome.text, road_.before);
    } else {
      EXPECT_EQ(outcome.text, sound_.text);
    }

    if (outcome.succeeded()) {
      EXPECT_EQ(outcome.posted, road_.posts);
    } else if (way.takes_effect || road_.posts_before_pricing) {
      EXPECT_THAT(outcome.posted, AnyOf(IsEmpty(), Eq(road_.posts)));
    } else {
      EXPECT_THAT(outcome.posted, IsEmpty());
    }
  }

  // Runs on one of the threads that made the remote calls, so their levels are looked at as well.
  void ExpectNextCallToWork() {
    Outcome next;
    tasker32::RunOnTrustedThread([&] { next = Run(); });
    EXPECT_TRUE(next.succeeded());
    EXPECT_EQ(next.text, sound_.text);
    EXPECT_EQ(next.posted, road_.posts);
  }

  // Answers how many calls there were to spoil.
  size_t Sweep(const Way& way, Connection connection) {
    for (size_t n = 1; !HasFailure(); ++n) {
      SCOPED_TRACE(way.name + ", call " + std::to_string(n) +
                   (connection == Connection::kStanding ? "" : " of a fresh connection"));
      Prepare(connection);
      way.arm(n);
      const Outcome outcome = Run();
      const bool fired = way.disarm();
      Judge(outcome, way);
      if (!fired) {
        EXPECT_TRUE(outcome.succeeded());
        return n - 1;
      }
      if (!outcome.succeeded()) ++failures_;
      ExpectNextCallToWork();
    }
    return 0;
  }

  const Road& road_ = std::get<Road>(GetParam());
  Restaurant restaurant_{Options()};
  CardServer& server_ = restaurant_.server();
  std::string answer_for_bob_;
  Outcome sound_;
  std::ptrdiff_t entries_seen_ = 0;
  size_t failures_ = 0;
};

TEST_P(FaultSweep, EveryFaultLeavesOrderBooksAndModuleSound) {
  std::vector<Way> ways{HostRaises(restaurant_.host())};
  AddWays(ways, server_);
  if (road_.calls_station) AddWays(ways, restaurant_.station());

  size_t faults = 0;
  for (const Way& way : ways) {
    const size_t violations = server_.Violations().size();
    const size_t standing = Sweep(way, Connection::kStanding);
    const size_t fresh = Sweep(way, std::get<Setting>(GetParam()).fresh);
    if (HasFailure()) return;
    faults += standing + fresh;

    SCOPED_TRACE(way.name);
    EXPECT_GT(standing, 0U);
    const size_t handshake = way.name.starts_with(kCardServerName) ? 2 : 0;
    EXPECT_GE(fresh, standing + handshake);
    // A handshake that lost its last result looks like that of an old kernel, and a request that
    // follows a handshake at once may open a connection of its own.
    if (!way.Is(Fault::CutShort()) && !way.Is(Fault::EmptyAnswer()) &&
        !way.Is(Fault::DropsOnceAnswered())) {
      EXPECT_EQ(server_.Violations().size(), violations) << server_.Violations().back();
    }
  }
  EXPECT_GT(failures_, faults / 3);
  RecordProperty("faults", std::to_string(faults));
}

INSTANTIATE_TEST_SUITE_P(
    , FaultSweep,
    testing::Combine(testing::ValuesIn(Roads()),
                     testing::Values(Setting{{.level = 20, .kernel_version = 13},
                                             Connection::kDropped},
                                     Setting{{.level = 31}, Connection::kNeverOpened})),
    [](const auto& test) {
      return std::get<Road>(test.param).name + "AtLevel" +
             std::to_string(std::get<Setting>(test.param).offer.level);
    });

}  // namespace
}  // namespace quib::sim
