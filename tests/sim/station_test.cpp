#include "sim/station/station.h"

#include "tests/sim/client.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

TEST(Station, HandsOutItsOrderAndTakesOnlyAWellFormedCallBack) {
  sim::Station station("Till", "<Order/>");
  EXPECT_EQ(VarRecText(CallServer("Till", "GetCurrentOrder").value()[0]), "<Order/>");
  EXPECT_FALSE(CallServer("Till", "SetCurrentOrder", {5}));
  station.GoDown();
  EXPECT_FALSE(CallServer("Till", "SetCurrentOrder", {"<Lost/>"}));
  station.ComeUp();
  EXPECT_TRUE(CallServer("Till", "SetCurrentOrder", {"<Priced/>"}));
  EXPECT_EQ(station.Order(), "<Priced/>");
  EXPECT_EQ(station.OrdersReceived(), 1U);
}

}  // namespace
}  // namespace quib::test
