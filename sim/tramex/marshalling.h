// Inside the kernel: values to and from the records of a module.
#pragma once

#include "platform/module.h"
#include "sim/tramex/call.h"

namespace quib::sim::tramex {

// What a module registered. All memory that the module will free is taken through these.
struct ModuleCallbacks {
  tReadPersistentProc read_object;
  tWritePersistentProc write_object;
  tSetLengthProc set_length;
  tSetArLengthProc set_array_length;
  tReallocMemProc realloc_mem;
};

// The latest registration under the handle. Raises when there is none.
ModuleCallbacks CallbacksOf(InstanceHandle module);

// Both raise for a kind that Value has no form for.
Values ReadArguments(VarRecSpan records);
void WriteResults(const ModuleCallbacks& module, const Values& values, TVarRec** records);

}  // namespace quib::sim::tramex
