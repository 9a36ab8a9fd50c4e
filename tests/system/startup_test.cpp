// What loading the built library tells its companions before the host calls anything, and what
// unloading it does.
#include <optional>

#include "platform/module.h"
#include "runtime/scope.h"
#include "sim/faults32/control.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tramex/control.h"
#include "tests/support/support.h"

namespace quib::sim {
namespace {

using testing::ElementsAre;

// The marks stay with the error library when the module goes, so a test starts it without any.
TEST(Startup, TheErrorLibraryRaisesTheModulesCodesAndIgnoresTheStreamingTrace) {
  ASSERT_EQ(platform::FindLoadedLibrary("QUIB"), InstanceHandle::kNone);
  const faults32::Marks before = faults32::ExchangeMarks({});
  const OnExit restore([&] { faults32::ExchangeMarks(before); });

  const Restaurant restaurant({.instances = 0});
  const faults32::Marks marks = faults32::ExchangeMarks({});
  // Tasks; argument arrays, object streams and the kernel; the card server's handshake.
  EXPECT_THAT(marks.raising, ElementsAre(110, 141, 154, 330, 331, 334, 335, 336, 339, 3811, 3812));
  EXPECT_THAT(marks.ignored, ElementsAre(18));
}

// A host that does not call DONEDLL may still hold an instance as the library goes, and give it up
// only when the module lets go of its callback. The instance then still finds the units at work:
// its list of card servers ends with it.
TEST(Unload, LetsGoOfTheHostBeforeAnyUnitStops) {
  std::optional<Restaurant> restaurant(std::in_place);
  std::optional<Instance> survivor = restaurant->instance();
  restaurant->module().LeaveOutDoneDll();
  std::optional<size_t> subscriptions_when_let_go;
  restaurant->host().meter().WatchReleases([&] {
    if (subscriptions_when_let_go) return;
    subscriptions_when_let_go = tramex::SubscriptionCount();
    survivor.reset();
  });
  restaurant.reset();
  EXPECT_EQ(subscriptions_when_let_go, 1U);
  EXPECT_EQ(tramex::SubscriptionCount(), 0U);
  EXPECT_EQ(platform::FindLoadedLibrary("QUIB"), InstanceHandle::kNone);
}

// A kernel that does not wait may still be running the disconnection handler when the list of
// card servers has gone. The module's code must stay until the handler has returned.
TEST(Unload, WaitsForADisconnectionHandlerThatIsRunning) {
  const tramex::KernelThatDoesNotWait kernel(/*lagging=*/false);
  for (int round = 0; round < 50; ++round) {
    std::optional<Restaurant> restaurant(std::in_place);
    restaurant->server().DropConnection();
    tramex::WaitForAHandlerToBegin();
    restaurant.reset();
    ASSERT_EQ(platform::FindLoadedLibrary("QUIB"), InstanceHandle::kNone);
  }
}

}  // namespace
}  // namespace quib::sim
