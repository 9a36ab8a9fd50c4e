// Inside the kernel: how a failed call reaches the thread that made it.
#pragma once

#include "sim/tramex/call.h"

namespace quib::sim::tramex {

// Puts the codes and the text into the calling thread's error context, and keeps the parameter
// object for that thread's ReadParamObjMem.
void ReportFailure(const Failure& failure);

}  // namespace quib::sim::tramex
