// Counting the threads that a companion library lends to the module's code.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/system.h"

namespace quib::platform {

// A thread of a companion's (a task's, or the network kernel's with an event) that has told the
// module's caller it is done may still be on its way out of the module's code when the host frees
// the module. Unloading waits until no such call is left. A call enters before anything else of
// its own in the module's code, and GuardCounted (platform/boundary.h) leaves for it at the very
// end; the few instructions before and after are for the companion to cover, by waiting for its
// calls. A constinit global of this stays valid through unloading, as it has no destructor to run.
class ForeignCalls {
 public:
  constexpr ForeignCalls() = default;
  ForeignCalls(const ForeignCalls&) = delete;
  ForeignCalls& operator=(const ForeignCalls&) = delete;

  void Enter() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
  // The last thing that the call does in the module's code: see GuardCounted.
  void Leave() noexcept { count_.fetch_sub(1, std::memory_order_release); }

  // Polls, since whatever a call did after telling it was done would run in code about to go. Has
  // no time-out: a call that never ends holds the unload up.
  void WaitUntilNone() const noexcept {
    while (count_.load(std::memory_order_acquire) != 0) SleepMilliseconds(1);
  }

 private:
  std::atomic<int32_t> count_{0};
};

}  // namespace quib::platform
