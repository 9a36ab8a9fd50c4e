/*
 * Runs procedures in threads of the task library. StartTask passes the address of a tDispatcherRec
 * to NewTask, and TTDispatcher fetches it in the new thread with GetThisTaskParameter. A waiting
 * caller keeps the record on its own stack and gets the exception back through it; otherwise the
 * record is on the heap and the task owns it. The dispatchers count spans creation to exit, and
 * StopTasks waits for it to reach none. StartTasks comes first, as it makes the error codes raise
 * and looks up the optional entry point.
 */
#include "foundation/tasks.h"

#include <exception>
#include <memory>
#include <utility>

#include "foundation/errors.h"
#include "foundation/faults32.h"
#include "foundation/tasker32_contract.h"
#include "platform/boundary.h"
#include "platform/event.h"
#include "platform/foreign_calls.h"
#include "platform/system.h"
#include "runtime/exceptions.h"

namespace quib {
namespace {

namespace entry = tasker32::entry;

constexpr int32_t kOldestTasksVersion = 122;
constexpr int32_t kTaskFailed = 147;
constexpr int32_t kTasksVersionTooLow = 154;

// Set by InitFunctions. While it is null, IsInTrustedThread judges by the task's record instead.
constinit decltype(&entry::IsInTrustedThread) library_is_in_trusted_thread = nullptr;

// Tasks started and not yet out of TTDispatcher. A waited task wakes its caller before it returns.
constinit platform::ForeignCalls dispatchers;

// A task's parameter. With a ReadyEvent it belongs to the waiting caller, without one to the task.
struct tDispatcherRec {
  tDynIntegerArray ar;
  tSynchroProc proc;
  platform::Event* ReadyEvent = nullptr;
  std::exception_ptr Exception;
};

// The result may be null, so callers test it before calling through it.
template <class Function>
Function* FindEntry(InstanceHandle library, const char* name) {
  if (library == InstanceHandle::kNone) return nullptr;
  return reinterpret_cast<Function*>(platform::FindExport(library, name));
}

const TTaskInfo* TaskInfoOf(int32_t handle) {
  return CallForeign([&] { return entry::GetTaskInfo(handle); });
}

void ReportTaskFailure() noexcept {
  try {
    ProcessError(kTaskFailed, "Error running synchro proc from other thread");
  } catch (...) {
    // The caller wants the exception of its procedure, not that of the report.
  }
}

// Nothing may leave this function, so whatever the procedure throws becomes a pointer that the
// dispatcher stores or drops.
std::exception_ptr RunReporting(const tDispatcherRec& record) noexcept {
  try {
    const faults32::ProtocolLevel level;
    record.proc(record.ar);
    return nullptr;
  } catch (...) {
    ReportTaskFailure();
    // Still the procedure's exception: one thrown by the report was caught and finished inside
    // ReportTaskFailure.
    return std::current_exception();
  }
}

// Counted since StartTask; the guard takes it off the count as it leaves.
void QUIB_REGISTER TTDispatcher() {
  GuardCounted(dispatchers, [] {
    auto* record = static_cast<tDispatcherRec*>(GetThisTaskParameter());
    Require(record != nullptr, "a task has the parameter it was started with");
    if (record->ReadyEvent == nullptr) {
      const std::unique_ptr<tDispatcherRec> owned(record);
      RunReporting(*owned);
    } else {
      // Must be stored before the signal, because the caller reads it as soon as its wait ends.
      record->Exception = RunReporting(*record);
      record->ReadyEvent->Signal();  // From here on the record may be gone.
    }
  });
}

void StartTask(tDispatcherRec& record, std::string_view comment) {
  // Comes before Enter, so a version error leaves the count untouched.
  CheckTasksVersion(kOldestTasksVersion);
  const ShortString<> name(comment);
  // Counted here and not in the new thread; otherwise StopTasks could find no task while one was
  // created but had not yet begun.
  dispatchers.Enter();
  try {
    CallForeign([&] { entry::NewTask(&TTDispatcher, DefaultTaskStackSize, 1, 0, &record, &name); });
  } catch (...) {
    // No dispatcher will run to take this one off the count, and StopTasks would wait forever.
    dispatchers.Leave();
    throw;
  }
}

}  // namespace

void StartTasks() {
  ExceptError({110, 141, kTasksVersionTooLow});
  InitFunctions();
}

void StopTasks() noexcept { dispatchers.WaitUntilNone(); }

void RunInTrustedTask(tSynchroProc proc, std::string_view comment, tDynIntegerArray ar) {
  // A new task is not needed here, and an exception reaches the caller directly, without the
  // report of error 147.
  if (IsInTrustedThread()) return proc(ar);

  platform::Event ready;
  tDispatcherRec record{std::move(ar), std::move(proc), &ready};
  StartTask(record, comment);
  // The task uses record and ready on this stack, so the function must not return before the
  // signal. If StartTask raises, this wait is skipped.
  ready.Wait();
  if (record.Exception) std::rethrow_exception(record.Exception);
}

void RunInTrustedTaskNoWait(tSynchroProc proc, std::string_view comment, tDynIntegerArray ar) {
  auto record = std::make_unique<tDispatcherRec>(tDispatcherRec{std::move(ar), std::move(proc)});
  // If this raises, the unique_ptr still frees the record. Once it returns, the task may already
  // have freed it, so the record must not be touched again.
  StartTask(*record, comment);
  static_cast<void>(record.release());  // The task frees it.
}

bool IsInTrustedThread() {
  if (library_is_in_trusted_thread != nullptr) {
    return CallForeign([] { return library_is_in_trusted_thread(); }) != 0;
  }
  const int32_t handle = CallForeign(entry::GetTaskHandle);
  const TTaskInfo* task = TaskInfoOf(handle);
  if (task == nullptr) return false;
  // The task's record must name the calling thread; a thread ID of 0 is accepted only together
  // with handle 0.
  return task->ThreadID == platform::CurrentThreadId() || (task->ThreadID == 0 && handle == 0);
}

void* GetThisTaskParameter() {
  const TTaskInfo* task = TaskInfoOf(CallForeign(entry::GetTaskHandle));
  return task == nullptr ? nullptr : task->Parameter;
}

InstanceHandle TaskLibrary() { return platform::FindLoadedLibrary("tasker32"); }

void InitFunctions(InstanceHandle library) {
  library_is_in_trusted_thread =
      FindEntry<decltype(entry::IsInTrustedThread)>(library, "IsInTrustedThread");
}

void CheckTasksVersion(int32_t need, InstanceHandle library) {
  if (library == InstanceHandle::kNone) return;
  const auto version = FindEntry<decltype(entry::TasksVersion)>(library, "TasksVersion");
  // A library without this entry point counts as too old. With a need of 122, version 121 is
  // reported and 122 passes.
  if (version != nullptr && CallForeign(version) >= need) return;
  ProcessError(kTasksVersionTooLow, "Version of tasker32.dll too low, %d needed", {need});
}

}  // namespace quib
