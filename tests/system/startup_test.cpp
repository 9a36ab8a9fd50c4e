// What loading the built library tells its companions before the host calls anything.
#include "platform/module.h"
#include "runtime/scope.h"
#include "sim/faults32/control.h"
#include "sim/restaurant/restaurant.h"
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

}  // namespace
}  // namespace quib::sim
