#include "sim/discount_service/discount_service.h"

#include "tests/support/support.h"
#include "xml/xml.h"

namespace quib::test {
namespace {

using testing::ElementsAre;

// Each answered row as "index item price sum discount".
std::vector<std::string> Answer(int64_t card_code, const std::string& rows) {
  const sim::DiscountService service(
      {{1,
        {.percent = 10, .open_prices = {{30, 400}}, .gifts = {{.item_code = 40, .price = 70}}}}});
  const IXmlDocument answer =
      LoadXmlDocumentFromXML(service({card_code, "<HX9CMD>" + rows + "</HX9CMD>"}));
  std::vector<std::string> lines;
  for (const IXmlNode& row : answer->NeedChild("HX9CMD")->Children()) {
    std::string& line = lines.emplace_back(row->GetAttr("index"));
    for (const char* name : {"itemCode", "pricePerUnitDto", "cashAmountDto", "discountDto"}) {
      line += " " + row->GetAttr(name);
    }
  }
  return lines;
}

TEST(DiscountService, AppliesTheCardsRule) {
  const std::string rows = R"(
      <Row index="1" itemCode="10" pricePerUnitDto="999" quantity="1000" cashAmountDto="999"/>
      <Row index="2" itemCode="20" pricePerUnitDto="50" cashAmountDto="50" ignore="1"/>
      <Row index="3" itemCode="30" pricePerUnitDto="0" quantity="500" cashAmountDto=""/>)";
  EXPECT_THAT(Answer(1, rows),
              ElementsAre("1 10 999 999 99", "2 20 50 50 0", "3 30 400 200 20", " 40 70 70 70"));
  EXPECT_THAT(Answer(2, rows), ElementsAre("1 10 999 999 0", "2 20 50 50 0", "3 30 0 0 0"));
}

TEST(DiscountService, GivesNoSecondGiftWhenAnOrderIsPricedAgain) {
  EXPECT_THAT(
      Answer(1, R"(<Row index="4" itemCode="40" pricePerUnitDto="70" cashAmountDto="70"/>)"),
      ElementsAre("4 40 70 70 70"));
  EXPECT_THAT(Answer(1, R"(<Row index="" itemCode="" cashAmountDto="70"/>)"), ElementsAre());
}

}  // namespace
}  // namespace quib::test
