// Running code in a trusted thread of the task library, as the network kernel demands of its
// callers. Any thread may call these.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/module.h"

namespace quib {

// In bytes. What runs in a task must keep large buffers off the stack.
inline constexpr int32_t DefaultTaskStackSize = 32764;

using tDynIntegerArray = std::vector<int32_t>;
using tSynchroProc = std::function<void(const tDynIntegerArray&)>;

// Marks the task library's error codes as raising, and calls InitFunctions.
void StartTasks();

// Waits until every task that this module started has left its code, but for the few instructions
// of its way out, so that the module can be unloaded. Has no time-out: an unwaited task still
// at work holds the unload up.
void StopTasks() noexcept;

// Calls `proc(ar)`: at once in a trusted thread, and otherwise in a new task, which it waits for.
// Either way, what `proc` throws is thrown here; a task first reports it as error 147.
// `comment` names the task, and is cut to 255 characters.
void RunInTrustedTask(tSynchroProc proc, std::string_view comment, tDynIntegerArray ar = {});

// Always starts a new task, and returns at once. What `proc` throws is reported and dropped.
void RunInTrustedTaskNoWait(tSynchroProc proc, std::string_view comment, tDynIntegerArray ar = {});

bool IsInTrustedThread();

// The parameter that the calling thread's task was started with; null outside a task.
void* GetThisTaskParameter();

// kNone when it is not loaded.
InstanceHandle TaskLibrary();

// Looks up the entry points that not every version of the library has.
void InitFunctions(InstanceHandle library = TaskLibrary());

// Reports error 154, which raises, for a loaded library that is older or does not tell its version.
void CheckTasksVersion(int32_t need, InstanceHandle library = TaskLibrary());

}  // namespace quib
