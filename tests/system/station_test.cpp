// Repricing the current order of a cash station.
#include <future>

#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;
using testing::HasSubstr;

// One dish of `amount`, and the module's discount for `card` with a sum that is out of date.
std::string StationOrder(int amount, const std::string& card = "1001") {
  // The interface id 77 marks the card as one of this module's; tests replace it with 78 to get a
  // card that the module must leave alone.
  return R"(<Order><Session printTime="1" remindTime="2" readyTime="3"><Dish uni="1" amount=")" +
         std::to_string(amount) + R"("/><Discount id="31" uni="2" cardCode=")" + card +
         R"("><Interface id="77"/></Discount></Session></Order>)";
}

// The same once Ann's tenth is taken off.
std::string Repriced(int amount) {
  const std::string order = Written(R"(
<Order>
  <Session printTime="1" remindTime="2" readyTime="3" amount="0">
    <Dish uni="1" amount="SUM"/>
  </Session>
  <Session>
    <Discount uni="2" id="31" amount="-TENTH" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)");
  // The division drops any remainder, so the tests keep to multiples of 10: an amount of 1000
  // gives a discount of -100.
  return Replaced(Replaced(order, "SUM", std::to_string(amount)), "TENTH",
                  std::to_string(amount / 10));
}

// Each test puts an order into the simulated station, lets an operation run, and then compares
// both the requests made and the order that the station holds afterwards.
class Stations : public SystemTest {
 protected:
  Stations() {
    Open();
    // Without the host's own calculation the expected texts depend on the module's pricing alone.
    // Tests that call Open again clear the handler again.
    host().SetXmlHandler(nullptr);
  }

  void Operate(int32_t operation = 420, int32_t station_ident = kTill.ident) {
    // It starts as false, so a 1 afterwards was written by the call: an operation must be allowed
    // whether or not it reprices.
    Boolean allow = false;
    EXPECT_EQ(instance().OnDoOperation(station_ident, operation, allow), 0);
    EXPECT_EQ(allow.byte, 1);
  }
  // The order is put before the recording begins, so the list holds just what the operation itself
  // caused.
  Lines RequestsFor(const std::string& order, int32_t operation = 420) {
    station().PutOrder(order);
    return RequestsOf([&] { Operate(operation); });
  }

  const Lines priced_{"GetCurrentOrder", "receipt", "image", "SetCurrentOrder"};
  // A remembered result is still sent, because the station holds the unpriced order; only the two
  // requests to the card server drop out.
  const Lines remembered_{"GetCurrentOrder", "SetCurrentOrder"};
};
QUIB_AT_EVERY_LEVEL(Stations);

TEST_P(Stations, OnlyTwoOperationsReprice) {
  for (const int32_t operation : {0, 419, 420, 421, 422}) {
    const bool reprices = operation == 420 || operation == 421;
    // Each operation has its own amount, 4200 for 420 and 4210 for 421. With one amount for both,
    // the second would be answered from the last result and give remembered_ instead of priced_.
    const std::string order = StationOrder(operation * 10);
    EXPECT_EQ(RequestsFor(order, operation), reprices ? priced_ : Lines());
    EXPECT_EQ(station().Order(), reprices ? Repriced(operation * 10) : order);
  }
}

TEST_P(Stations, NothingGoesBackWithoutACardOfThisInterface) {
  const std::string foreign = Replaced(StationOrder(100), R"(id="77")", R"(id="78")");
  for (const std::string& order : {std::string(), TypicalOrder(), foreign}) {
    EXPECT_EQ(RequestsFor(order), Lines{"GetCurrentOrder"}) << order;
  }
  // Nor when the same dishes had a card before.
  EXPECT_EQ(RequestsFor(StationOrder(100)), priced_);
  EXPECT_EQ(RequestsFor(foreign), Lines{"GetCurrentOrder"});
}

TEST_P(Stations, TheOrderReadFromAStationIsLoggedAsItCame) {
  const TempFolder folder;
  Open({.log_path = folder.Path("quib.log")});
  host().SetXmlHandler(nullptr);
  const std::string foreign = Replaced(StationOrder(100), R"(id="77")", R"(id="78")");
  // What opening wrote is read first, so the comparisons below cover just what the station's
  // orders add.
  const std::string start = ReadWholeFile(folder.Path("quib.log"));
  EXPECT_EQ(RequestsFor(foreign), Lines{"GetCurrentOrder"});
  EXPECT_EQ(ReadWholeFile(folder.Path("quib.log")), start + foreign + "\r\n");

  EXPECT_EQ(RequestsFor(StationOrder(100)), priced_);
  EXPECT_THAT(
      ReadWholeFile(folder.Path("quib.log")),
      testing::StartsWith(start + foreign + "\r\n" + StationOrder(100) + "\r\n\r\n<Order>"));
}

TEST_P(Stations, EachCardIsPricedInTurnAndTheLastRemains) {
  // Card 7 comes first and 1001 second. The second card's INTERFACE element is in capitals and
  // must be recognised all the same.
  const std::string order = Replaced(StationOrder(1000, "7"), "</Session>",
                                     R"(<Discount id="31" uni="3" cardCode="1001">)"
                                     R"(<INTERFACE id="77"/></Discount></Session>)");
  EXPECT_EQ(RequestsFor(order),
            (Lines{"GetCurrentOrder", "receipt", "image", "receipt", "image", "SetCurrentOrder"}));
  // The first card earned no discount that could have kept the number.
  EXPECT_EQ(station().Order(), Replaced(Repriced(1000), R"(uni="2" )", ""));
}

TEST_P(Stations, AnOrderThatDiffersOnlyInItsTimesGetsTheLastResult) {
  EXPECT_EQ(RequestsFor(StationOrder(1000)), priced_);
  for (const char* time : {"printTime=\"", "remindTime=\"", "readyTime=\""}) {
    // This puts a 9 in front of the old digit, so printTime="1" becomes printTime="91" and nothing
    // else in the order changes.
    EXPECT_EQ(RequestsFor(Replaced(StationOrder(1000), time, time + std::string("9"))),
              remembered_);
    EXPECT_EQ(station().Order(), Repriced(1000));
  }
  // The same attribute on a dish does count as a difference; it is the session's times that the
  // comparison passes over.
  EXPECT_EQ(RequestsFor(Replaced(StationOrder(1000), "<Dish", R"(<Dish printTime="1")")), priced_);
}

TEST_P(Stations, TheSameDishesWithAnotherCardArePricedAnew) {
  RequestsFor(StationOrder(1000));
  EXPECT_EQ(RequestsFor(StationOrder(1000, "1002")), priced_);
  EXPECT_THAT(station().Order(), HasSubstr(R"(amount="-1000" cardCode="1002")"));
}

TEST_P(Stations, AFailedPricingLeavesTheStationAndTheLastResultAlone) {
  RequestsFor(StationOrder(1000));
  station().PutOrder(StationOrder(2000));
  // Calls are counted from here, so the second is the image that follows the receipt: the pricing
  // breaks off halfway, before anything is sent to the station.
  server().FailCall(2, Fault::CallFails());
  Thrown([&] { Operate(); });
  EXPECT_EQ(station().Order(), StationOrder(2000));

  // The result for 1000 has outlived the failure, while the order for 2000 left nothing behind and
  // is priced in full below.
  EXPECT_EQ(RequestsFor(StationOrder(1000)), remembered_);
  EXPECT_EQ(station().Order(), Repriced(1000));
  EXPECT_EQ(RequestsFor(StationOrder(2000)), priced_);
  EXPECT_EQ(station().Order(), Repriced(2000));
}

// A pricing that could not learn the discount, as the server did not show the card, applied
// nothing: the same order is priced anew, once the card is shown.
TEST_P(Stations, AnOrderThatCouldNotBePricedIsNotRemembered) {
  Open({.discount_code = 0});
  host().SetXmlHandler(nullptr);
  FailFirstCardQuery(server(), CardServer::AnswerCode(kNoAccess));
  EXPECT_EQ(RequestsFor(StationOrder(1000)), (Lines{"GetCurrentOrder", "card", "SetCurrentOrder"}));
  EXPECT_THAT(station().Order(), HasSubstr(R"(<Discount id="31" uni="2" cardCode="1001">)"));
  EXPECT_EQ(RequestsFor(StationOrder(1000)),
            (Lines{"GetCurrentOrder", "card", "receipt", "image", "SetCurrentOrder"}));
  EXPECT_EQ(station().Order(), Repriced(1000));
  // That pricing began without the discount, and so is not kept either; the next one is.
  EXPECT_EQ(RequestsFor(StationOrder(1000)), priced_);
  EXPECT_EQ(RequestsFor(StationOrder(1000)), remembered_);

  // Nor when a check learns the discount while the station's card is not shown.
  Open({.discount_code = 0});
  host().SetXmlHandler(nullptr);
  // The check runs on a thread of its own while the station's card query is still open, and get()
  // waits for its end. The discount is therefore known by the time this query is refused.
  FailFirstCardQuery(server(), {"a check learns meanwhile",
                                [&](const sim::tramex::Call& call, const sim::tramex::Handler&) {
                                  std::async(std::launch::async, [&] {
                                    EXPECT_EQ(instance().CheckTransaction(TypicalCheck()), 0);
                                  }).get();
                                  return CardServer::AnswerCode(kNoAccess).intercept(call, {});
                                }});
  RequestsFor(StationOrder(1000));
  EXPECT_THAT(station().Order(), HasSubstr(R"(<Discount id="31" uni="2" cardCode="1001">)"));
  // No card query is expected here, as the check has already learnt the discount; the receipt and
  // image show that the earlier result was not kept.
  EXPECT_EQ(RequestsFor(StationOrder(1000)), priced_);
  EXPECT_EQ(station().Order(), Repriced(1000));
}

// A document that the server refuses for want of access gets no answer read back for it: the
// station is sent nothing, and nothing is kept, so the same order is priced anew at the next
// operation, and the server's answer to an earlier order is never applied.
TEST_P(Stations, ADocumentRefusedForAccessSendsNothingAndKeepsNothing) {
  const std::string refusal = R"(TVNERR(3813):: Server error "Unsufficient access level"(4))";
  RequestsFor(StationOrder(2000));
  server().FailCall(1, CardServer::AnswerCode(kNoAccess));
  station().PutOrder(StationOrder(1000));
  EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Thrown([&] { Operate(); }).message, refusal); }),
            (Lines{"GetCurrentOrder", "receipt"}));
  EXPECT_EQ(station().Order(), StationOrder(1000));

  FailRequests(server(), "receipt", CardServer::AnswerCode(kNoAccess), 10);
  // The second round shows that the first left no result to fall back on: both ways into the
  // pricing must ask the server again and be refused again.
  for (int operation = 0; operation < 2; ++operation) {
    EXPECT_EQ(Thrown([&] { Operate(); }).message, refusal);
    std::string text = "held";
    const auto present = [&] {
      instance().GetCardAddInfo(kTill.ident, citCallFromCash, "1001", text);
    };
    EXPECT_EQ(Thrown(present).message, refusal);
    EXPECT_EQ(text, "held");
    EXPECT_EQ(station().Order(), StationOrder(1000));
  }
  server().FaultsFired();
  EXPECT_EQ(RequestsFor(StationOrder(1000)), priced_);
  EXPECT_EQ(station().Order(), Repriced(1000));
}

TEST_P(Stations, AStationThatFailsOrIsUnknownRaises) {
  station().PutOrder(StationOrder(1000));
  Thrown([&] { Operate(420, 999); });
  station().FailCall(1, Fault::NoResults());
  EXPECT_EQ(Thrown([&] { Operate(); }).class_name, "RangeError");
  // The station's own calls are counted apart from the card server's, so its second is
  // SetCurrentOrder: the pricing succeeds and the sending fails.
  station().FailCall(2, Fault::CallFails());
  EXPECT_THAT(Thrown([&] { Operate(); }).message, HasSubstr("Server fault"));
  EXPECT_EQ(station().Order(), StationOrder(1000));
  Operate();
  EXPECT_EQ(station().Order(), Repriced(1000));
}

TEST_P(Stations, TwoAtOnceEachGetTheirOwnOrder) {
  Station bar("BAR");
  // The ident must be one above the till's, since the second thread operates on kTill.ident + 1.
  host().SetItem(kStations, {.ident = 6, .properties = {{"NetName", "BAR"}}});
  OnThreads(2, [&](int thread) {
    Station& own = thread == 0 ? station() : bar;
    for (int round = 0; round < 40; ++round) {
      // The integer division keeps an amount for four rounds, so fresh and repeated orders both
      // occur. Thread 0 goes from 1000 to 1090 and thread 1 from 2000 to 2090, so a mixed-up
      // result would show in the comparison.
      const int amount = 1000 * (thread + 1) + round / 4 * 10;
      own.PutOrder(StationOrder(amount));
      Operate(420, kTill.ident + thread);
      ASSERT_EQ(own.Order(), Repriced(amount));
    }
  });
}

TEST_P(Stations, ACardPresentedAtTheStationAlwaysRepricesAndIsNotRemembered) {
  const auto present = [&](const std::string& order, const char* card) {
    station().PutOrder(order);
    std::string text = "held";
    EXPECT_EQ(
        RequestsOf([&] { EXPECT_EQ(instance().GetCardAddInfo(kTill.ident, 14, card, text), 0); }),
        priced_);
    EXPECT_EQ(text, "held");
  };
  RequestsFor(StationOrder(1000));
  // The order names card 1001, but the card presented is the one that gets the discount.
  present(StationOrder(1000), "1002");
  EXPECT_THAT(station().Order(), HasSubstr(R"(amount="-1000" cardCode="1002")"));
  // This order has no card of the interface, and an operation would send nothing back for it; the
  // presented card is enough to price it.
  present(TypicalOrder(), "1001");
  EXPECT_EQ(station().Order(), AnnsPricedOrder());
  // The result of the first operation is still the one kept, although two other pricings have run
  // since.
  EXPECT_EQ(RequestsFor(StationOrder(1000)), remembered_);
  EXPECT_EQ(station().Order(), Repriced(1000));

  // A station without an order is sent nothing, which could wipe one that it has opened since.
  station().PutOrder("");
  std::string text = "held";
  EXPECT_EQ(
      RequestsOf([&] { EXPECT_EQ(instance().GetCardAddInfo(kTill.ident, 14, "1001", text), 0); }),
      Lines{"GetCurrentOrder"});
  EXPECT_EQ(text, "held");
}

}  // namespace
}  // namespace quib::test
