// A stand-in for the task library. Its threads are the trusted ones, and a task's record can be
// had only by the task itself.
#include <mutex>
#include <optional>
#include <utility>

#include "platform/boundary.h"
#include "platform/event.h"
#include "platform/no_destructor.h"
#include "platform/system.h"
#include "sim/tasker32/control.h"
#include "sim/tasker32/thread_pool.h"

namespace quib {
namespace {

using sim::tasker32::Task;
using sim::tasker32::ThreadPool;

// The state that the entry points and the test controls share, reached through WithLibrary. An
// absent `recording` means that no tasks are kept, unlike an empty one.
struct Library {
  std::mutex mutex;
  int32_t version = sim::tasker32::kDefaultVersion;
  bool refuses_tasks = false;
  int32_t last_handle = 0;
  int64_t tasks_started = 0;
  std::optional<TTaskInfo> task_zero;
  std::optional<std::vector<Task>> recording;
};

// Not destroyed at exit, since detached pool threads may still be using it then.
Library& TheLibrary() {
  static NoDestructor<Library> library;
  return *library;
}

// Holds the lock for the whole of `use`. The mutex is not recursive, so `use` must not call
// WithLibrary again.
template <class Use>
auto WithLibrary(Use use) {
  const std::lock_guard lock(TheLibrary().mutex);
  return use(TheLibrary());
}

ThreadPool& ThePool() {
  static NoDestructor<ThreadPool> pool;
  return *pool;
}

// Stays 0 on threads that are not the library's own, which is how IsInTrustedThread tells them
// apart.
constinit thread_local int32_t own_handle = 0;
constinit thread_local TTaskInfo own_task{};

// Runs `work` on a pool thread under a new handle. Handles count up from 1, which leaves 0 for
// foreign threads. Counting and recording the task is left to Admit.
int32_t StartOnTrustedThread(std::function<void()> work, void* parameter) {
  const int32_t handle = WithLibrary([](Library& library) { return ++library.last_handle; });
  ThePool().Start([=, work = std::move(work)] {
    // Pool threads are reused, so each job must overwrite what the last one left here before its
    // work starts.
    own_handle = handle;
    own_task = {.Parameter = parameter, .ThreadID = platform::CurrentThreadId()};
    work();
  });
  return handle;
}

// Checks, counts and records under one lock, so the count and the recording agree. A refusal
// throws before either changes.
void Admit(Task task) {
  WithLibrary([&](Library& library) {
    if (library.refuses_tasks) throw Exception("No more tasks");
    ++library.tasks_started;
    if (library.recording) library.recording->push_back(std::move(task));
  });
}

}  // namespace

namespace tasker32::entry {

int32_t QUIB_REGISTER NewTask(TaskProcedure procedure, int32_t stack_size, uint8_t flag,
                              int32_t reserved, void* parameter, const ShortString<>* comment) {
  return Guard([&] {
    // Admit comes first, so a refused task takes no handle and no thread.
    Admit({std::string(comment->view()), stack_size, flag != 0, reserved});
    return StartOnTrustedThread([procedure] { CallForeignQuietly(procedure); }, parameter);
  });
}

int32_t QUIB_REGISTER GetTaskHandle() { return own_handle; }

TTaskInfo* QUIB_REGISTER GetTaskInfo(int32_t handle) {
  // The record is local to the thread, so a task can be given only its own; another task's handle
  // yields null.
  if (handle != 0) return handle == own_handle ? &own_task : nullptr;
  return WithLibrary(
      [](Library& library) { return library.task_zero ? &*library.task_zero : nullptr; });
}

uint8_t QUIB_REGISTER IsInTrustedThread() { return own_handle != 0; }

int32_t QUIB_REGISTER TasksVersion() {
  return WithLibrary([](Library& library) { return library.version; });
}

}  // namespace tasker32::entry

namespace sim::tasker32 {

void StartRecording() {
  WithLibrary([](Library& library) { library.recording.emplace(); });
}

std::vector<Task> StopRecording() {
  return WithLibrary([](Library& library) {
    // Leaves nullopt behind, which ends the recording. Without a StartRecording the answer is an
    // empty list.
    return std::exchange(library.recording, std::nullopt).value_or(std::vector<Task>());
  });
}

int64_t TasksStarted() {
  return WithLibrary([](Library& library) { return library.tasks_started; });
}

void WaitUntilIdle() { ThePool().WaitUntilIdle(); }

void SetVersion(int32_t version) {
  WithLibrary([&](Library& library) { library.version = version; });
}

void RefuseTasks(bool refuse) {
  WithLibrary([&](Library& library) { library.refuses_tasks = refuse; });
}

void SetThreadOfTaskZero(std::optional<uint32_t> thread) {
  WithLibrary([&](Library& library) {
    library.task_zero.reset();
    if (thread) library.task_zero = TTaskInfo{.ThreadID = *thread};
  });
}

// Goes round Admit, so it works even while tasks are refused, and leaves the count alone. The job
// may hold references to this frame because the caller waits here for the signal; if `work` threw,
// the signal would not come.
void internal::RunAndWait(const std::function<void()>& work) {
  platform::Event done;
  StartOnTrustedThread(
      [&] {
        work();
        done.Signal();
      },
      nullptr);
  done.Wait();
}

}  // namespace sim::tasker32
}  // namespace quib
