// The heap as the text of a failed allocation describes it, by either way of walking it.
#include "platform/memory_status.h"

#include <memory>
#include <vector>

#include "tests/support/support.h"

namespace quib::platform {
namespace {

TEST(MemoryStatus, EitherWalkOfTheHeapSeesWhatIsAllocated) {
  for (const auto query : {&QueryHeap, &QueryHeapThroughRuntime}) {
    const HeapStatus before = query();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(std::make_unique<char[]>(10'000));
    const HeapStatus after = query();
    EXPECT_GE(after.allocated, before.allocated + 1'000'000);
    EXPECT_GE(after.address_space, after.allocated);
  }
}

}  // namespace
}  // namespace quib::platform
