// Orders in, row documents and priced orders out.
#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;
using testing::HasSubstr;

// Prices orders against a simulated host and card server, then checks the priced order, the row
// document the server received and the requests made. In the default mode the host is asked for
// prices first, and one discount for the whole order goes into a new Session at its end. In
// DiscountMode::kDish the host is not asked and discounted lines carry their own Discount. Open
// comes before any pricing, since the cards, handlers, faults and prepared answers are set on what
// it opens. A quantity of 1000 is one unit, so a price of 3000 at quantity 500 makes a sum of
// 1500.
class Pricing : public SystemTest {};
QUIB_AT_EVERY_LEVEL(Pricing);

// Fish has an open price, and only the host knows the price of the first tea.
constexpr const char* kFullOrder = R"(<Order table="4">
  <Session uni="1">
    <Dish id="104" uni="2" code="4" name="Fish &amp; chips" quantity="500" price="1" amount="1"/>
    <Combo id="106" uni="3" code="6" name="Lunch" amount="100">
      <Dish id="101" uni="4" code="1" name="Soup" price="1000" amount="1000"><Modi uni="5"/></Dish>
      <Part id="103" uni="6" code="3" name="Tea" quantity="3000" amount="1000"/>
    </Combo>
    <Discount id="32" uni="7" amount="-50"/>
  </Session>
  <Session uni="8">
    <Dish id="103" uni="9" code="3" name="Tea"/>
    <Discount id="33" uni="10" code="7" name="Service" amount="300"/>
  </Session>
</Order>)";

TEST_P(Pricing, EveryDocumentOfOnePricingByteForByte) {
  Open();
  std::string query;
  // The handler records the query and answers with a price that the order lacks. The 4500 must
  // then turn up in the row and as the amount of the dish, but not as a price attribute in the
  // priced order.
  host().SetXmlHandler([&](std::string_view text) {
    query = text;
    return R"(<R><Order><S><Dish id="102" uni="3" price="4500" amount="4500"/></S></Order></R>)";
  });
  std::string priced;
  // No "card" request is expected, because the instance is opened with its discount code already
  // known.
  EXPECT_EQ(
      RequestsOf([&] { priced = Price(R"(<Order><S><Dish id="102" uni="3"/></S></Order>)"); }),
      (Lines{"receipt", "image"}));
  EXPECT_EQ(query,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><HX9Query><HX9CMD CMD=\"CalcOrder\">"
            "\r\n<Order>\r\n\t<S>\r\n\t\t<Dish id=\"102\" uni=\"3\"/>\r\n\t</S>\r\n</Order>"
            "</HX9CMD></HX9Query>");
  EXPECT_EQ(server().LastReceipt().card_code, 1001);
  // The row takes its index from the uni of the line. The code and name stay empty because the
  // line has none; they are not filled in from the host's menu.
  EXPECT_EQ(server().LastReceipt().document,
            "\r\n<HX9CMD>\r\n\t<Row index=\"3\" itemCode=\"\" itemName=\"\" "
            "pricePerUnitDto=\"4500\" quantity=\"1000\" cashAmountDto=\"4500\" groupCode=\"110\" "
            "ignore=\"0\"/>\r\n</HX9CMD>");
  // Ann's card takes 10 percent, so 4500 gives -450.
  EXPECT_EQ(priced,
            "\r\n<Order>\r\n\t<S>\r\n\t\t<Dish id=\"102\" uni=\"3\" amount=\"4500\"/>\r\n\t</S>"
            "\r\n\t<Session>\r\n\t\t<Discount id=\"31\" amount=\"-450\" cardCode=\"1001\">"
            "\r\n\t\t\t<Interface id=\"77\"/>\r\n\t\t</Discount>\r\n\t</Session>\r\n</Order>");
}

// The documents keep the lines that the module writes, however long.
// clang-format off
TEST_P(Pricing, OneDiscountForAnOrderWithOpenPricesCombosChargesAndAGift) {
  Open();
  // Bob's card takes 20 percent: 300 for the fish, 20 for the lunch, 200 each for the soup and the
  // tea in it, and 70 for the tea of 350 make 790. The gift of 800 is added as a dish and taken
  // off in full, which makes 1590. The charge of 300 earns nothing, and the session's discount 32
  // is dropped. Only the fish keeps a price attribute, as its price is open.
  EXPECT_EQ(Price(kFullOrder, kBobsCard), Written(R"(
<Order table="4">
  <Session uni="1">
    <Dish id="104" uni="2" code="4" name="Fish &amp; chips" quantity="500" price="3000" amount="1500"/>
    <Combo id="106" uni="3" code="6" name="Lunch" amount="100">
      <Dish id="101" uni="4" code="1" name="Soup" amount="1000">
        <Modi uni="5"/>
      </Dish>
      <Part id="103" uni="6" code="3" name="Tea" quantity="3000" amount="1000"/>
    </Combo>
  </Session>
  <Session uni="8">
    <Dish id="103" uni="9" code="3" name="Tea" amount="350"/>
    <Discount id="33" uni="10" code="7" name="Service" amount="300"/>
  </Session>
  <Session>
    <Dish id="105" quantity="1000" amount="800"/>
    <Discount id="31" amount="-1590" cardCode="1002">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)"));
  // The price of a row is the sum times 1000 divided by the quantity when the line has no price:
  // the tea in the combo has 1000 * 1000 / 3000 = 333. Modi and discount 32 make no row, while
  // charge 33 makes one with ignore set to 1.
  EXPECT_EQ(server().LastReceipt().document, Written(R"(
<HX9CMD>
  <Row index="2" itemCode="4" itemName="Fish &amp; chips" pricePerUnitDto="1" quantity="500" cashAmountDto="0" groupCode="110" ignore="0"/>
  <Row index="3" itemCode="6" itemName="Lunch" pricePerUnitDto="100" quantity="1000" cashAmountDto="100" groupCode="0" ignore="0"/>
  <Row index="4" itemCode="1" itemName="Soup" pricePerUnitDto="1000" quantity="1000" cashAmountDto="1000" groupCode="110" ignore="0"/>
  <Row index="6" itemCode="3" itemName="Tea" pricePerUnitDto="333" quantity="3000" cashAmountDto="1000" groupCode="120" ignore="0"/>
  <Row index="9" itemCode="3" itemName="Tea" pricePerUnitDto="350" quantity="1000" cashAmountDto="350" groupCode="120" ignore="0"/>
  <Row index="10" itemCode="7" itemName="Service" pricePerUnitDto="300" quantity="1000" cashAmountDto="300" groupCode="210" ignore="1"/>
</HX9CMD>)"));
}

TEST_P(Pricing, OneDiscountForEachDishOfTheSameOrder) {
  Open({.mode = DiscountMode::kDish});
  // The same percentages now land on the lines: the fish goes from 1500 to 1200 and the combo from
  // 100 to 80. The tea with uni 9 has no amount, and as the host is not asked in this mode, it
  // stays without a sum and without a discount. The gift shows its 800 as a discount that brings
  // its amount to 0.
  EXPECT_EQ(Price(kFullOrder, kBobsCard), Written(R"(
<Order table="4">
  <Session uni="1">
    <Dish id="104" uni="2" code="4" name="Fish &amp; chips" quantity="500" price="3000" amount="1200">
      <Discount id="31" amount="-300"/>
    </Dish>
    <Combo id="106" uni="3" code="6" name="Lunch" amount="80">
      <Dish id="101" uni="4" code="1" name="Soup" amount="800">
        <Modi uni="5"/>
        <Discount id="31" amount="-200"/>
      </Dish>
      <Part id="103" uni="6" code="3" name="Tea" quantity="3000" amount="800">
        <Discount id="31" amount="-200"/>
      </Part>
      <Discount id="31" amount="-20"/>
    </Combo>
  </Session>
  <Session uni="8">
    <Dish id="103" uni="9" code="3" name="Tea"/>
    <Discount id="33" uni="10" code="7" name="Service" amount="300"/>
  </Session>
  <Session>
    <Dish id="105" quantity="1000" amount="0">
      <Discount id="31" amount="-800"/>
    </Dish>
  </Session>
</Order>)"));
}

TEST_P(Pricing, RowsAreMadeOfWhateverTheLinesHaveIn64Bits) {
  Open({.mode = DiscountMode::kDish});
  // The item exists but its group of 999 does not lead to a group code, so its row must say 0, as
  // for an item that is unknown.
  host().SetItem(kMenuItems, {.ident = 107, .group = 999});
  // The name of the session element does not matter, but those of the lines do, case included. The
  // amount of 2147484 times 1000 is just above the signed 32-bit limit of 2147483647, and
  // 5000000000 is above it from the start.
  Price(R"(<Order><AnyName>
    <Dish/>
    <Dish uni="1" quantity="0" amount="5"/>
    <Dish id="107" uni="02" quantity="3000" amount="-100"/>
    <Dish id="999" uni="3" quantity="500" amount="2147484"/>
    <Dish uni="4" quantity="2000" price="7" amount="5000000000"/>
    <dish uni="5"/><Discount id="999" uni="6"/><Other><Dish uni="7"/></Other>
    <Combo uni="8" quantity="0"><Discount id="32" uni="9"><Dish uni="10"/></Discount></Combo>
  </AnyName><Dish uni="11"/></Order>)");
  // Lines with quantity 0 make no row, yet the children of such a combo are still visited, which
  // is how discount 9 gets in. Dishes inside an unknown element, inside a discount or directly
  // under Order are left out. A missing amount stays empty and gives a price of 0, a missing
  // quantity counts as 1000, and -100 over 3000 is cut to -33. The index is copied as text, so
  // "02" keeps its zero.
  EXPECT_EQ(server().LastReceipt().document, Written(R"(
<HX9CMD>
  <Row index="" itemCode="" itemName="" pricePerUnitDto="0" quantity="1000" cashAmountDto="" groupCode="0" ignore="0"/>
  <Row index="02" itemCode="" itemName="" pricePerUnitDto="-33" quantity="3000" cashAmountDto="-100" groupCode="0" ignore="0"/>
  <Row index="3" itemCode="" itemName="" pricePerUnitDto="4294968" quantity="500" cashAmountDto="2147484" groupCode="0" ignore="0"/>
  <Row index="4" itemCode="" itemName="" pricePerUnitDto="7" quantity="2000" cashAmountDto="5000000000" groupCode="0" ignore="0"/>
  <Row index="9" itemCode="" itemName="" pricePerUnitDto="0" quantity="1000" cashAmountDto="" groupCode="0" ignore="1"/>
</HX9CMD>)"));
}
// clang-format on

TEST_P(Pricing, ABanquetIsPricedLikeAnyOtherLine) {
  Open();
  // 900000 steaks at 4500 cost 4050000000, which no longer fits in 32 bits, although the discount
  // of 405000000 does.
  EXPECT_THAT(Price(R"(<Order><S><Dish id="102" uni="1" quantity="900000000"/></S></Order>)"),
              HasSubstr(R"(<Discount id="31" amount="-405000000" cardCode="1001">)"));
}

TEST_P(Pricing, ARepricedOrderDiscountKeepsItsUniAndLeavesItsSessionBehind) {
  Open();
  // The uni is put on the discount by hand, because a discount that the module adds has none until
  // somebody numbers it.
  const std::string numbered =
      Replaced(AnnsPricedOrder(), R"(<Discount id="31")", R"(<Discount uni="6" id="31")");
  // The old discount is removed before the new one is worked out, and what it took off is added
  // back to its parent. That parent is a session without an amount, so it stays as an empty
  // session with amount 760. The new sum is 2400 + 9000 + 700 = 12100, which gives -1210.
  EXPECT_EQ(Price(Replaced(numbered, R"(quantity="1000")", R"(quantity="2000")")), Written(R"(
<Order>
  <Session uni="1">
    <Dish id="101" uni="2" code="1" name="Soup" quantity="2000" amount="2400"/>
    <Dish id="102" uni="3" code="2" name="Steak" quantity="2000" amount="9000"/>
    <Dish id="103" uni="4" code="3" name="Tea" quantity="2000" amount="700"/>
  </Session>
  <Session amount="760"/>
  <Session>
    <Discount uni="6" id="31" amount="-1210" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)"));
}

TEST_P(Pricing, RepricedDishesStartFromTheirFullSums) {
  Open({.mode = DiscountMode::kDish});
  const std::string priced = Written(R"(
<Order>
  <Session>
    <Dish id="102" uni="1" amount="8100">
      <Discount id="32" amount="-5"/>
      <Discount id="31" amount="-900"/>
    </Dish>
  </Session>
</Order>)");
  // The module's own -900 is added back to 8100, and 10 percent of 9000 gives the same 900 again.
  // Without that step each pricing would take a discount from the discounted sum. Discount 32
  // under the dish is somebody else's: it stays and does not count in the 9000.
  EXPECT_EQ(Price(priced), priced);
  constexpr int64_t kCardWithoutARule = 7;
  // The old discount goes even when the new card earns none, so the dish ends at its full 9000.
  EXPECT_EQ(Price(priced, kCardWithoutARule), Written(R"(
<Order>
  <Session>
    <Dish id="102" uni="1" amount="9000">
      <Discount id="32" amount="-5"/>
    </Dish>
  </Session>
</Order>)"));
}

TEST_P(Pricing, AnswersThatOurOwnServiceNeverGives) {
  const char* order = R"(<Order><S>
    <Combo uni="1" amount="500"><Dish uni="7" amount="1000"/></Combo>
    <Dish uni="7" amount="2000"/>
    <Discount id="33" uni="8" amount="300"/>
  </S></Order>)";
  // These rows cover a repeated index, an element with another name, a negative discount, a
  // discount on a charge, an index that differs from the uni only as text, and an item that the
  // host does not know.
  const char* answer = R"(<HX9CMD>
    <Row index="7" discountDto="100"/><Any index="7" discountDto="50"/>
    <Row index="1" discountDto="-200"/>
    <Row index="8" discountDto="30"/>
    <Row index="07" itemCode="4" quantity="250" pricePerUnitDto="40" cashAmountDto="10"/>
    <Row itemCode="999" discountDto="5"/>
  </HX9CMD>)";
  Open({.mode = DiscountMode::kDish});
  server().PrepareAnswer(answer);
  // The two rows for index 7 add up to 150 and go to the first line with that uni only; the second
  // dish with uni 7 keeps its 2000. The sign of -200 is ignored, so the combo still gets cheaper.
  // A charge is lowered in place, from 300 to 270, without a Discount of its own. "07" matches no
  // line and so becomes a new dish, found by its item code.
  EXPECT_EQ(Price(order), Written(R"(
<Order>
  <S>
    <Combo uni="1" amount="300">
      <Dish uni="7" amount="850">
        <Discount id="31" amount="-150"/>
      </Dish>
      <Discount id="31" amount="-200"/>
    </Combo>
    <Dish uni="7" amount="2000"/>
    <Discount id="33" uni="8" amount="270"/>
  </S>
  <Session>
    <Dish id="104" quantity="250" price="40" amount="10"/>
  </Session>
</Order>)"));

  Open();
  server().PrepareAnswer(answer);
  // In one sum for the order this is 150 + 200 + 30 = 380. The 5 of the unknown item is not
  // counted.
  EXPECT_THAT(Price(order), HasSubstr(R"(<Discount id="31" amount="-380" cardCode="1001">)"));

  const char* staff_order = R"(<Order><S><Discount id="32" amount="-5"/></S></Order>)";
  server().PrepareAnswer("<HX9CMD/>");
  // With no rows there is nothing to add, so no new Session appears, but the session's discount 32
  // is gone all the same.
  EXPECT_EQ(Price(staff_order), "\r\n<Order>\r\n\t<S/>\r\n</Order>");
  server().PrepareAnswer(R"(<HX9CMD><Row itemCode="999"/></HX9CMD>)");
  // A row without a matching line brings the new Session into being even when its item cannot be
  // found, which leaves the Session empty.
  EXPECT_EQ(Price(staff_order), "\r\n<Order>\r\n\t<S/>\r\n\t<Session/>\r\n</Order>");
}

// An order with somebody else's discount, as the module writes it: a pricing that applies nothing
// gives it back as it is.
std::string SteakWithStaffDiscount() {
  return Written(R"(
<Order>
  <Session>
    <Dish id="102" uni="1" price="4500" amount="4500"/>
    <Discount id="32" amount="-5"/>
  </Session>
</Order>)");
}

TEST_P(Pricing, WithoutADiscountCodeTheFirstCardThatNamesOneDecides) {
  const TempFolder folder;
  Open({.log_path = folder.Path("quib.log"), .discount_code = 0});
  // No discount of the host has the code -4, so Bob's card names one that cannot be used.
  server().PutCard({.code = 1002, .discount = -4});
  const std::string order = SteakWithStaffDiscount();
  EXPECT_EQ(Price(order, kBobsCard), order);
  EXPECT_THAT(ReadWholeFile(folder.Path("quib.log")),
              HasSubstr("\r\nDiscount with code \"-4\" no found. Card 1002\r\n"));

  // The failed attempt taught nothing, so Ann's card is asked for before the receipt goes out.
  EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder()); }),
            (Lines{"card", "receipt", "image"}));
  EXPECT_EQ(server().LastCardQuery().unit, 3);
  // Once learnt, the discount is used for other cards too: Bob's card is not asked for, and its
  // code of -4 no longer matters. The sum is 20 percent of 4500, which is 900, and the gift of
  // 800.
  EXPECT_EQ(RequestsOf([&] {
              EXPECT_THAT(Price(order, kBobsCard), HasSubstr(R"(id="31" amount="-1700")"));
            }),
            (Lines{"receipt", "image"}));
}

// A card that its answer did not hold, as the server would not show it or cut it short, has a
// discount code of 0 that is no card's, even where the host has a discount of that code: the order
// goes back as it came, and the next card that is shown whole decides.
TEST_P(Pricing, ACardThatIsNotShownWholeTeachesNoDiscount) {
  const std::pair<Fault, std::string> answers[] = {
      {CardServer::AnswerCode(kNoAccess), "showed no card 1001: no access"},
      {Fault::CutShort(6), "showed card 1001 cut short"}};
  for (const auto& [fault, said] : answers) {
    SCOPED_TRACE(fault.name);
    // Each fault gets a log of its own, so the text found below cannot come from the round before.
    const TempFolder folder;
    Open({.log_path = folder.Path("quib.log"), .discount_code = 0});
    host().SetItem(kDiscounts, DiscountOfCodeZero());
    server().FailCall(1, fault);
    const std::string order = SteakWithStaffDiscount();
    // The pricing ends after the card request: no receipt is sent while the discount is unknown.
    EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Price(order), order); }), Lines{"card"});
    EXPECT_THAT(ReadWholeFile(folder.Path("quib.log")),
                HasSubstr("\r\nThe card server " + said + ". No discount is learnt\r\n"));

    // This pricing learns the discount, and the next one shows it by making no card request.
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
    EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder()); }),
              (Lines{"receipt", "image"}));
  }
}

// clang-format off
// A row that leaves out the price or the sum of an open-price dish leaves the cashier's.
TEST_P(Pricing, AnOpenPriceIsReplacedOnlyByWhatTheRowCarries) {
  const char* order = R"(<Order><S>
    <Dish id="104" uni="1" quantity="1000" price="2500" amount="2500"/>
    <Dish id="104" uni="2" quantity="1000" price="2500" amount="2500"/>
    <Dish id="104" uni="3" quantity="1000" price="2500" amount="2500"/>
  </S></Order>)";
  // Row 1 has neither a price nor a sum, row 2 only a price and row 3 only a sum. The price and
  // the sum are replaced independently: a new price of 3000 does not recalculate the amount of
  // 2500.
  const char* answer = R"(<HX9CMD>
    <Row index="1" discountDto="250"/>
    <Row index="2" pricePerUnitDto="3000" discountDto="300"/>
    <Row index="3" cashAmountDto="2000" discountDto="200"/>
  </HX9CMD>)";
  Open();
  host().SetXmlHandler(nullptr);
  server().PrepareAnswer(answer);
  EXPECT_EQ(Price(order), Written(R"(
<Order>
  <S>
    <Dish id="104" uni="1" quantity="1000" price="2500" amount="2500"/>
    <Dish id="104" uni="2" quantity="1000" price="3000" amount="2500"/>
    <Dish id="104" uni="3" quantity="1000" price="2500" amount="2000"/>
  </S>
  <Session>
    <Discount id="31" amount="-750" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)"));

  Open({.mode = DiscountMode::kDish});
  server().PrepareAnswer(answer);
  // The sum of the row replaces the amount before the discount is taken off, so the third dish
  // ends at 2000 - 200 = 1800, while the second ends at 2500 - 300 = 2200.
  EXPECT_EQ(Price(order), Written(R"(
<Order>
  <S>
    <Dish id="104" uni="1" quantity="1000" price="2500" amount="2250">
      <Discount id="31" amount="-250"/>
    </Dish>
    <Dish id="104" uni="2" quantity="1000" price="3000" amount="2200">
      <Discount id="31" amount="-300"/>
    </Dish>
    <Dish id="104" uni="3" quantity="1000" price="2500" amount="1800">
      <Discount id="31" amount="-200"/>
    </Dish>
  </S>
</Order>)"));
}

// A comment, or any other node that is no element, is neither a row nor a line.
TEST_P(Pricing, OnlyElementsAreRows) {
  Open();
  host().SetXmlHandler(nullptr);
  // A row that matches no line creates a Session, so a comment taken for a row could show up as an
  // extra one in the result.
  server().SetService([](const Receipt&) {
    return R"(<HX9CMD><!-- priced --><Row index="2" discountDto="100"/><!-- done --></HX9CMD>)";
  });
  // The writer keeps a comment where it was.
  EXPECT_EQ(Price(R"(<Order><S><Combo id="106" uni="1" amount="1000"><!-- parts -->
    <Dish id="101" uni="2" amount="1000"/></Combo></S></Order>)"),
            "\r\n<Order>\r\n\t<S>\r\n\t\t<Combo id=\"106\" uni=\"1\" amount=\"1000\"><!-- parts -->"
            "\r\n\t\t\t<Dish id=\"101\" uni=\"2\" amount=\"1000\"/>\r\n\t\t</Combo>\r\n\t</S>"
            "\r\n\t<Session>\r\n\t\t<Discount id=\"31\" amount=\"-100\" cardCode=\"1001\">"
            "\r\n\t\t\t<Interface id=\"77\"/>\r\n\t\t</Discount>\r\n\t</Session>\r\n</Order>");
  EXPECT_EQ(server().LastReceipt().document, Written(R"(
<HX9CMD>
  <Row index="1" itemCode="" itemName="" pricePerUnitDto="1000" quantity="1000" cashAmountDto="1000" groupCode="0" ignore="0"/>
  <Row index="2" itemCode="" itemName="" pricePerUnitDto="1000" quantity="1000" cashAmountDto="1000" groupCode="110" ignore="0"/>
</HX9CMD>)"));
}

// The uni goes to the order discount that takes the place of the one that had it, even after
// discounts of the module's under dishes, which have none.
TEST_P(Pricing, ARepricedOrderDiscountKeepsItsUniAfterDishDiscounts) {
  Open();
  host().SetXmlHandler(nullptr);
  // The dish gets its 450 back and stands at 4500 again, which gives a new discount of -450. Both
  // old discounts are removed, but only the one with uni 6 has a number to pass on.
  EXPECT_EQ(Price(Written(R"(
<Order>
  <Session uni="1">
    <Dish id="102" uni="3" amount="4050">
      <Discount id="31" amount="-450"/>
    </Dish>
  </Session>
  <Session>
    <Discount uni="6" id="31" amount="-760" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)")), Written(R"(
<Order>
  <Session uni="1">
    <Dish id="102" uni="3" amount="4500"/>
  </Session>
  <Session amount="760"/>
  <Session>
    <Discount uni="6" id="31" amount="-450" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)"));
}
// clang-format on

// Until an instance knows its discount, it cannot tell its own: the card tells it first. Without
// a discount for the card, the order goes back as it came, nobody's discount removed.
TEST_P(Pricing, WithoutADiscountCodeTheCardIsAskedBeforeAnyDiscountIsRemoved) {
  Open({.discount_code = 0});
  host().SetXmlHandler(nullptr);
  server().PutCard({.code = 1002, .discount = -4});
  // A discount without an id and one with id 0 are what an instance would take for its own if it
  // compared them with an unknown ident of 0. Removing the first would also raise the dish to
  // 9000.
  const std::string order = Written(R"(
<Order>
  <S>
    <Dish id="102" uni="1" amount="8100">
      <Discount amount="-900"/>
    </Dish>
    <Discount id="0" uni="5" amount="-5"/>
    <Discount id="32" amount="-7"/>
  </S>
</Order>)");
  EXPECT_EQ(RequestsOf([&] { EXPECT_EQ(Price(order, kBobsCard), order); }), Lines{"card"});
}

// An instance that has to learn its discount prices an order that already carries it as one that
// knew it from the start: once, neither twice nor left out.
// clang-format off
TEST_P(Pricing, AnOrderPricedTwiceCarriesTheDiscountOnce) {
  const std::string by_dish = Written(R"(
<Order>
  <Session uni="1">
    <Dish id="101" uni="2" code="1" name="Soup" quantity="2000" amount="2160">
      <Discount id="31" amount="-240"/>
    </Dish>
    <Dish id="102" uni="3" code="2" name="Steak" quantity="1000" amount="4050">
      <Discount id="31" amount="-450"/>
    </Dish>
    <Dish id="103" uni="4" code="3" name="Tea" quantity="2000" amount="630">
      <Discount id="31" amount="-70"/>
    </Dish>
  </Session>
</Order>)");
  // Two pricings leave the session of the first discount behind with amount 760. The dishes add up
  // to 7600 both times, so the discount stays at 760.
  const std::string twice_for_the_order = Written(R"(
<Order>
  <Session uni="1">
    <Dish id="101" uni="2" code="1" name="Soup" quantity="2000" amount="2400"/>
    <Dish id="102" uni="3" code="2" name="Steak" quantity="1000" amount="4500"/>
    <Dish id="103" uni="4" code="3" name="Tea" quantity="2000" amount="700"/>
  </Session>
  <Session amount="760"/>
  <Session>
    <Discount id="31" amount="-760" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)");
  // A code of 0 makes the instance learn its discount from the card. The second pricing by dish
  // then runs with the discount already learnt.
  for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
    SCOPED_TRACE(code);
    Open({.mode = DiscountMode::kDish, .discount_code = code});
    EXPECT_EQ(Price(by_dish), by_dish);
    EXPECT_EQ(Price(by_dish), by_dish);
    Open({.discount_code = code});
    EXPECT_EQ(Price(AnnsPricedOrder()), twice_for_the_order);
  }
  // A first pricing of the undiscounted order gives the same document, so by_dish is a true result
  // of the module and not just a text that it leaves alone.
  Open({.mode = DiscountMode::kDish});
  EXPECT_EQ(Price(TypicalOrder()), by_dish);
}
// clang-format on

}  // namespace
}  // namespace quib::test
