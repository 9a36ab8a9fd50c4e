// No failure may cost the host its order, or give it the answer to another.
#include <chrono>
#include <future>
#include <utility>

#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;
using namespace std::chrono_literals;
using testing::HasSubstr;

// Has the numbers of the typical order's lines, so that its answer would fit that order.
constexpr const char* kOtherOrder = R"(<Order><S><Dish uni="2" amount="99000"/></S></Order>)";

class PricingFailures : public SystemTest {
 protected:
  PricingFailures() { Open(); }

  // Spoils the next `count` receipt documents, whatever other calls come between them.
  void SpoilReceipts(int count, const Fault& fault) {
    receipts_to_spoil_ = count;
    const auto intercept = [this, fault](const sim::tramex::Call& call,
                                         const sim::tramex::Handler& serve) {
      if (RequestOf(call) != "receipt" || receipts_to_spoil_ == 0) return serve(call);
      --receipts_to_spoil_;
      return fault.intercept(call, serve);
    };
    for (size_t n = 1; n <= 10; ++n) server().FailCall(n, {fault.name, intercept});
  }

  int receipts_to_spoil_ = 0;
};
QUIB_AT_EVERY_LEVEL(PricingFailures);

TEST_P(PricingFailures, AnOrderThatTheHostCannotCalculateIsPricedAsItIs) {
  for (const char* answer :
       {R"(<HX9QueryResult Status="Error"/>)", "<Order/>", "<R><Deeper><Order/></Deeper></R>",
        "<R><Order/></R>", "<R><Order><Session/></Order></R>",
        "<R><Order><Session><!-- none --></Session></Order></R>", "<R><Order></R>", "Busy", "",
        R"(<?xml version="1.0"?>)"}) {
    host().SetXmlHandler([answer](std::string_view) { return answer; });
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder()) << answer;
  }
  host().SetXmlHandler([](std::string_view) -> std::string { throw Exception("Busy"); });
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  host().SetXmlHandler(nullptr);
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
}

TEST_P(PricingFailures, AHostMayPriceAnotherOrderWhileItCalculatesOne) {
  bool nested = false;
  host().SetXmlHandler([&](std::string_view) {
    if (!std::exchange(nested, true)) {
      EXPECT_THAT(Price(kOtherOrder), HasSubstr(R"(amount="-9900")"));
    }
    return "";
  });
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  EXPECT_TRUE(nested);
}

TEST_P(PricingFailures, ABadOrderOrCardNeverReachesTheService) {
  host().SetXmlHandler(nullptr);
  const auto line = [](const std::string& text) { return "<Order><S>" + text + "</S></Order>"; };
  const std::pair<std::string, const char*> cases[] = {
      {"<Order><S></Order>", "XmlTreeException"},
      {"<Bill/>", "NeedChildException"},
      {line(R"(<Dish amount="1.50"/>)"), "XmlTreeException"},
      {line(R"(<Dish id="4294967397"/>)"), "RangeError"},
      {line(R"(<Discount id="4294967329"/>)"), "RangeError"},
      {line(R"(<Discount id="31" uni="2147483648"/>)"), "RangeError"},
      {line(R"(<Dish amount="9223372036854775807" quantity="1"/>)"), "OverflowError"}};
  const size_t calls = server().CallCount();
  for (const auto& [order, error] : cases)
    EXPECT_EQ(FailedPricing(order).class_name, error) << order;
  EXPECT_EQ(FailedPricing(TypicalOrder(), "Ann").class_name, "ConversionError");
  EXPECT_EQ(server().CallCount(), calls);
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
}

TEST_P(PricingFailures, ABadAnswerIsNotAppliedInPart) {
  const auto after_a_good_row = [](const std::string& row) {
    return R"(<HX9CMD><Row index="2" discountDto="1"/>)" + row + "</HX9CMD>";
  };
  const std::pair<std::string, const char*> cases[] = {
      {"", "XmlTreeException"},
      {"<Error/>", "NeedChildException"},
      {after_a_good_row(R"(<Row index="3" discountDto="ten"/>)"), "XmlTreeException"},
      {after_a_good_row(R"(<Row itemCode="4294967301"/>)"), "RangeError"},
      {after_a_good_row(R"(<Row index="2" discountDto="9223372036854775807"/>)"), "OverflowError"},
      {after_a_good_row(R"(<Row index="3" discountDto="-9223372036854775808"/>)"),
       "OverflowError"}};
  for (const DiscountMode mode : {DiscountMode::kDish, DiscountMode::kOrder}) {
    Open({.mode = mode});
    for (const auto& [answer, error] : cases) {
      server().PrepareAnswer(answer);
      EXPECT_EQ(FailedPricing(TypicalOrder()).class_name, error) << answer;
    }
  }
  server().SetService(DiscountService(DiscountRules()));
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
}

TEST_P(PricingFailures, ALostDocumentIsSentOnceMoreAndAnOldAnswerIsNeverRead) {
  for (const Fault& fault : {Fault::CallFails(), Fault::KernelRaises(), Fault::DropsBefore()}) {
    SCOPED_TRACE(fault.name);
    Price(kOtherOrder);
    SpoilReceipts(1, fault);
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
    EXPECT_EQ(receipts_to_spoil_, 0);
    server().FaultsFired();

    Price(kOtherOrder);
    SpoilReceipts(3, fault);
    EXPECT_THAT(RequestsOf([&] { FailedPricing(TypicalOrder()); }),
                testing::Not(testing::Contains("image")));
    EXPECT_EQ(receipts_to_spoil_, 1);
    server().FaultsFired();
  }
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
}

// What a card server answers to a receipt document is not read: the document has gone through
// once the call has run.
TEST_P(PricingFailures, WhateverTheServerAnswersToADocumentItsAnswerIsRead) {
  const auto answers_then = [](const Fault& fault) {
    return Fault{fault.name,
                 [fault](const sim::tramex::Call& call, const sim::tramex::Handler& serve) {
                   serve(call);
                   return fault.intercept(call, serve);
                 }};
  };
  for (const Fault& fault :
       {answers_then(CardServer::AnswerCode(3)), answers_then(CardServer::AnswerCode(12)),
        Fault::EmptyAnswer(), Fault::NoResults(), answers_then(Fault::AnswersBytes("\x05 busy"))}) {
    SCOPED_TRACE(fault.name);
    Price(kOtherOrder);
    SpoilReceipts(1, fault);
    EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder()); }),
              (Lines{"receipt", "image"}));
    EXPECT_EQ(receipts_to_spoil_, 0);
    server().FaultsFired();
  }
}

// A server that refuses this client for want of access has not taken the document, and still holds
// the answer to the last one that it took: nothing is read back, and the pricing raises, whether it
// knows its discount or learns it from the card first.
TEST_P(PricingFailures, ADocumentRefusedForAccessIsNotPricedWithAnotherAnswer) {
  const std::string refusal = R"(TVNERR(3813):: Server error "Unsufficient access level"(4))";
  for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
    SCOPED_TRACE(code);
    Open({.discount_code = code});
    Price(kOtherOrder);
    // One that has learnt nothing yet.
    restaurant().Detach(1);
    restaurant().Attach(1);
    FailRequests(server(), "receipt", CardServer::AnswerCode(kNoAccess), 2);
    EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(FailedPricing(TypicalOrder()).message, refusal); }),
              code == 0 ? (Lines{"card", "receipt"}) : Lines{"receipt"});
    server().FaultsFired();
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());

    Price(kOtherOrder);
    FailRequests(server(), "receipt", CardServer::AnswerCode(kNoAccess), 10);
    for (int pricing = 0; pricing < 3; ++pricing) {
      EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(FailedPricing(TypicalOrder()).message, refusal); }),
                Lines{"receipt"});
    }
    server().FaultsFired();
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  }
}

// A handshake between a document and its answer may have been made for a connection on which the
// document never arrived. So the document goes once more.
TEST_P(PricingFailures, ADocumentIsSentAgainWhenTheConnectionIsMadeAnewBeforeItsAnswer) {
  Price(kOtherOrder);
  const auto dropped_unheard = [&](const sim::tramex::Call&, const sim::tramex::Handler&) {
    // The drop overtakes the document, which the server takes for a request without a level.
    server().DropConnection();
    sim::tramex::WaitForEvents();
    return sim::tramex::Reply{.results = {sim::tramex::Value::Text("\x01")}};
  };
  SpoilReceipts(1, {"the document meets a new connection", dropped_unheard});
  EXPECT_EQ(
      RequestsOf([&] { EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder()); }),
      (Lines{"receipt", "handshake", "level", "image", "handshake", "level", "receipt", "image"}));
  server().FaultsFired();
}

TEST_P(PricingFailures, AnotherInstanceCannotComeBetweenADocumentAndItsAnswer) {
  restaurant().Configure(2);
  host().SetOwnParameter(2, kServerNameParameter, "cards");
  restaurant().Attach(2);
  std::future<std::string> other;
  const auto let_the_other_try = [&](const sim::tramex::Call& call,
                                     const sim::tramex::Handler& serve) {
    sim::tramex::Reply reply = serve(call);
    other = std::async(std::launch::async, [&] { return Price(kOtherOrder, kAnnsCard, 2); });
    EXPECT_EQ(other.wait_for(200ms), std::future_status::timeout);
    return reply;
  };
  server().FailCall(1, {"another instance prices", let_the_other_try});
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  EXPECT_THAT(other.get(), HasSubstr(R"(amount="-9900")"));
}

// After a blip every other instance negotiates at its next call. That handshake waits for the
// answer of a document on the way, as the connection stands: the document need not go again.
TEST_P(PricingFailures, AnotherInstancesHandshakeWaitsForTheAnswerOfADocument) {
  restaurant().Configure(2);
  restaurant().Attach(2);
  Price(kOtherOrder);
  int receipts = 0;
  std::future<int32_t> query;
  const auto blip_then_let_the_other_ask = [&](const sim::tramex::Call& call,
                                               const sim::tramex::Handler& serve) {
    if (RequestOf(call) != "receipt") return serve(call);
    if (++receipts == 1) return Fault::DropsBefore().intercept(call, serve);
    sim::tramex::Reply reply = serve(call);
    query = std::async(std::launch::async, [&] {
      tInterfaceEventInfo info{};
      return instance(2).GetCardEventInfo(kTill.ident, "1001", info);
    });
    EXPECT_EQ(query.wait_for(200ms), std::future_status::timeout);
    return reply;
  };
  for (size_t n = 1; n <= 10; ++n) server().FailCall(n, {"a blip", blip_then_let_the_other_ask});
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  EXPECT_EQ(receipts, 2);
  EXPECT_EQ(query.get(), 0);
}

}  // namespace
}  // namespace quib::test
