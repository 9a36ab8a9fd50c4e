// A host runs for months, and may load its modules again and again.
//
// With QUIB_LONG_RUN set, these run at full length and print their figures.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/event.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tasker32/control.h"
#include "tests/support/support.h"
#include "tests/system/footprint.h"

namespace quib::sim {
namespace {

using test::Footprint;

bool IsLongRun() { return std::getenv("QUIB_LONG_RUN") != nullptr; }

Footprint MeasureAfter(int count, const char* what) {
  tramex::WaitForEvents();
  const Footprint now = test::MeasureFootprint();
  if (IsLongRun()) {
    std::cout << "After " << count << ' ' << what << ": " << now.heap_bytes << " bytes of heap, "
              << now.handles << " handles, " << now.thread_slots << " thread slots\n";
  }
  return now;
}

// Runs `first` rounds and then nine stretches of `stretch` rounds, and answers the least that a
// stretch has added. A leak shows in every stretch; a thread that the task library adds, in one.
Footprint LeastGrowth(int first, int stretch, const char* what,
                      const std::function<void()>& round) {
  Footprint least{INT64_MAX, INT64_MAX, INT64_MAX};
  std::optional<Footprint> before;
  for (int done = 1; done <= first + 9 * stretch; ++done) {
    round();
    tasker32::WaitUntilIdle();
    if (done < first || (done - first) % stretch != 0) continue;
    const Footprint now = MeasureAfter(done, what);
    for (const auto field :
         {&Footprint::heap_bytes, &Footprint::handles, &Footprint::thread_slots}) {
      if (before) least.*field = std::min(least.*field, now.*field - *before.*field);
    }
    before = now;
  }
  return least;
}

void ExpectPricing(const Restaurant& restaurant) {
  EXPECT_THAT(restaurant.Price(TypicalOrder(), kAnnsCard), testing::HasSubstr(R"(amount="-760")"));
}

TEST(Memory, PricingDoesNotGrowTheProcess) {
  const Restaurant restaurant;
  const Footprint growth = LeastGrowth(IsLongRun() ? 1000 : 10, IsLongRun() ? 11'000 : 20,
                                       "pricings", [&] { ExpectPricing(restaurant); });
  EXPECT_LE(growth.heap_bytes, 0);
  EXPECT_LE(growth.handles, 0);
  EXPECT_LE(growth.thread_slots, 0);
}

// A host thread makes the module raise, and ends only when the module is gone.
void LoadUseAndUnload() {
  std::optional<Restaurant> restaurant(std::in_place);
  ExpectPricing(*restaurant);

  platform::Event used;
  platform::Event unloaded;
  const std::jthread host_thread([&] {
    restaurant->server().FailCall(1, Fault::CallFails());
    const auto close_check = [&] { restaurant->instance().CheckTransaction(TypicalCheck()); };
    EXPECT_EQ(test::Thrown(close_check).class_name, "eRPCRunCdeclException");
    used.Signal();
    unloaded.Wait();
  });
  used.Wait();
  restaurant.reset();
  EXPECT_EQ(platform::FindLoadedLibrary("QUIB"), InstanceHandle::kNone);
  unloaded.Signal();
}

TEST(Memory, TheModuleCanBeLoadedAgainAndAgain) {
  const int stretch = IsLongRun() ? 22 : 1;
  const Footprint growth = LeastGrowth(2, stretch, "loads", LoadUseAndUnload);
  // MinGW's thread library frees neither its locks nor its record, with two handles, of each thread
  // that outlives the module. A round uses seven threads at most. On either target the network
  // kernel keeps a note of each module handle that it has seen.
  EXPECT_LE(growth.heap_bytes, (platform::kIsWin32 ? 8192 : 160) * stretch);
  EXPECT_LE(growth.handles, (platform::kIsWin32 ? 20 : 0) * stretch);
  EXPECT_LE(growth.thread_slots, 0);
}

}  // namespace
}  // namespace quib::sim
