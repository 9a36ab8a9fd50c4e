#include "platform/boundary.h"

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/thread_state.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using platform::CatchStructured;
using platform::RaiseStructured;
using platform::StructuredException;

QUIB_EXCEPTION(SampleError, Exception);

template <class Body>
StructuredException Leaving(Body body) {
  StructuredException caught{};
  EXPECT_TRUE(CatchStructured([&] { Guard(body); }, &caught));
  return caught;
}

TEST(Boundary, AnExceptionLeavesWithItsTextAndClassAfterUnwinding) {
  const struct {
    void (*raise)();
    std::string_view class_name, message;
  } cases[] = {
      {[] { throw SampleError("no luck"); }, "SampleError", "no luck"},
      {[] { throw tInterfacedException("direct"); }, "tInterfacedException", "direct"},
      {[] { throw std::logic_error("library"); }, "Exception", "library"},
      {[] { throw std::bad_alloc(); }, "OutOfMemory", "Out of memory"},
      {[] { throw 5; }, "Exception", "Unknown exception"},
  };
  for (const auto& c : cases) {
    std::mutex mutex;
    const StructuredException left = Leaving([&] {
      const std::lock_guard lock(mutex);
      c.raise();
    });
    EXPECT_TRUE(std::unique_lock(mutex, std::try_to_lock).owns_lock());
    ASSERT_EQ(left.code, 0xE0515549);
    ASSERT_EQ(left.argument_count, 1U);
    const auto* info = reinterpret_cast<const IExceptionInfo*>(left.arguments[0]);
    const uint8_t* name = info->ClassNamePtr();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(name + 1), *name), c.class_name);
    EXPECT_EQ(info->GetErrorMessage(), c.message);
    EXPECT_EQ(info->GetErrorCode(), -1);
  }
}

TEST(Boundary, AForeignExceptionReleasesLocksAndGoesBackAsItself) {
  std::mutex mutex;
  const StructuredException left = Leaving([&] {
    const std::lock_guard lock(mutex);
    CallForeign([] { RaiseStructured({0xE0001234, 3, {7, 8, 9}}); });
  });
  EXPECT_TRUE(std::unique_lock(mutex, std::try_to_lock).owns_lock());
  EXPECT_EQ(left.code, 0xE0001234);
  EXPECT_EQ(left.argument_count, 3U);
  EXPECT_THAT(std::vector(left.arguments.begin(), left.arguments.begin() + 3),
              testing::ElementsAre(7, 8, 9));
  EXPECT_EQ(CallForeign([] { return 42; }), 42);
}

TEST(Boundary, OurOwnExceptionComesBackFromACallbackAsItself) {
  EXPECT_THROW(CallForeign([] { Guard([] { throw SampleError("round trip"); }); }), SampleError);
}

TEST(Boundary, AForeignExceptionOutlivesTheThreadThatRaisedIt) {
  std::exception_ptr carried;
  std::thread([&] {
    const tInterfacedException theirs("from far away");
    const auto info = reinterpret_cast<uintptr_t>(static_cast<const IExceptionInfo*>(&theirs));
    try {
      CallForeign([&] { RaiseStructured({platform::kInterfacedExceptionCode, 1, {info}}); });
    } catch (const ForeignException&) {
      carried = std::current_exception();
    }
  }).join();
  const StructuredException left = Leaving([&] { std::rethrow_exception(carried); });
  EXPECT_STREQ(reinterpret_cast<const IExceptionInfo*>(left.arguments[0])->GetErrorMessage(),
               "from far away");
}

TEST(ThreadState, IsEachThreadsOwnAndEndsWithIt) {
  struct Held {
    std::shared_ptr<int> value;
  };
  const auto value = std::make_shared<int>();
  test::OnThreads(4, [&](int) {
    EXPECT_EQ(platform::ThreadState<Held>().value, nullptr);
    platform::ThreadState<Held>().value = value;
    EXPECT_EQ(platform::ThreadState<Held>().value, value);
  });
  EXPECT_EQ(value.use_count(), 1);

  platform::ThreadState<Held>().value = value;
  platform::ReleaseThreadStates();
  EXPECT_EQ(value.use_count(), 1);
  EXPECT_EQ(platform::ThreadState<Held>().value, nullptr);
}

// The system gives a thread's id again once the thread has ended; a mark is never given again.
TEST(ThreadMark, StandsForOneThreadAndEndsWithIt) {
  const platform::ThreadMark mine = platform::ThreadMark::OfThisThread();
  std::vector<platform::ThreadMark> others;
  for (int round = 0; round < 3; ++round) {
    std::thread([&] { others.push_back(platform::ThreadMark::OfThisThread()); }).join();
  }
  EXPECT_TRUE(mine == platform::ThreadMark::OfThisThread());
  EXPECT_FALSE(mine.Ended());
  for (size_t i = 0; i < others.size(); ++i) {
    EXPECT_TRUE(others[i].Ended());
    EXPECT_FALSE(others[i] == mine);
    if (i > 0) {
      EXPECT_FALSE(others[i] == others[i - 1]);
    }
  }

  platform::ReleaseThreadStates();
  EXPECT_TRUE(mine.Ended());
  EXPECT_FALSE(mine == platform::ThreadMark::OfThisThread());
}

}  // namespace
}  // namespace quib
