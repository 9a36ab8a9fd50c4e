// What a test may ask of the task library's stand-in, beside the entry points the module uses.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tasker32_contract.h"

namespace quib::sim::tasker32 {

inline constexpr int32_t kDefaultVersion = 122;

// The arguments of one call of NewTask.
struct Task {
  std::string comment;
  int32_t stack_size;
  bool flag;
  int32_t reserved;
};

// Forgets the tasks so far, and keeps every later one. Until this is called none is kept, so a long
// run stays the same size.
QUIB_EXPORT void StartRecording();
// Answers the tasks kept since StartRecording, and keeps no more.
QUIB_EXPORT std::vector<Task> StopRecording();
// How many tasks NewTask has started in this process.
QUIB_EXPORT int64_t TasksStarted();

// Waits until every task has returned. A task that has woken its caller is still in the module's
// code for a moment, so this must come before the module is unloaded.
QUIB_EXPORT void WaitUntilIdle();

QUIB_EXPORT void SetVersion(int32_t version);
// While set, NewTask raises "No more tasks" and starts nothing.
QUIB_EXPORT void RefuseTasks(bool refuse);
// Threads that are not the library's own have the task handle 0. At first that task has no record;
// this gives it one with the thread id `thread`, or takes it away.
QUIB_EXPORT void SetThreadOfTaskZero(std::optional<uint32_t> thread);

namespace internal {
// `work` must not throw.
QUIB_EXPORT void RunAndWait(const std::function<void()>& work);
}  // namespace internal

// Runs `work` on a trusted thread, waits for it, and throws what it threw. It counts as no task.
inline void RunOnTrustedThread(const std::function<void()>& work) {
  std::exception_ptr failure;
  internal::RunAndWait([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quib::sim::tasker32
