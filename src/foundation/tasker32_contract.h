// The record and entry points of tasker32, the task library. Any thread may call any of them.
// The module goes through foundation/tasks.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "runtime/short_string.h"

namespace quib {

#pragma pack(push, 1)
struct TTaskInfo {
  std::array<uint8_t, 84> Reserved1;
  void* Parameter;  // As given to NewTask.
  std::array<uint8_t, 24> Reserved2;
  uint32_t ThreadID;
  std::array<uint8_t, 8> Reserved3;
};
#pragma pack(pop)
QUIB_ASSERT_WIN32(sizeof(TTaskInfo) == 124);
QUIB_ASSERT_WIN32(offsetof(TTaskInfo, Parameter) == 84 && offsetof(TTaskInfo, ThreadID) == 112);

namespace tasker32::entry {

using TaskProcedure = void(QUIB_REGISTER*)();

// Starts `procedure` in a trusted thread. `flag` is always 1 and `reserved` always 0.
int32_t QUIB_REGISTER NewTask(TaskProcedure procedure, int32_t stack_size, uint8_t flag,
                              /* reversed: */ int32_t reserved, void* parameter,
                              const ShortString<>* comment) QUIB_SYMBOL(NewTask);

// The calling thread's task.
int32_t QUIB_REGISTER GetTaskHandle() QUIB_SYMBOL(GetTaskHandle);
// May be null.
TTaskInfo* QUIB_REGISTER GetTaskInfo(int32_t handle) QUIB_SYMBOL(GetTaskInfo);

// Not every version has these two: call them only through an address found by name.
uint8_t QUIB_REGISTER IsInTrustedThread() QUIB_SYMBOL(IsInTrustedThread);
int32_t QUIB_REGISTER TasksVersion() QUIB_SYMBOL(TasksVersion);

}  // namespace tasker32::entry
}  // namespace quib
