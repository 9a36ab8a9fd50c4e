#include "sim/restaurant/restaurant.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

TEST(Settings, TheLibraryIsAnInterfaceModule) {
  sim::Restaurant restaurant({.instances = 0});
  tDLLInfo info{};
  int32_t error = 0;
  EXPECT_FALSE(restaurant.module().InitDll(2, info, error));
  EXPECT_EQ(error, 114);
}

}  // namespace
}  // namespace quib::test
