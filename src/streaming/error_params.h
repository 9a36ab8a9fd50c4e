// The parameter object of an exception, which travels with it as a streamed copy in a block of
// global memory. None of these changes the thread's last error.
#pragma once

#include <concepts>
#include <memory>

#include "foundation/errors.h"
#include "streaming/persistent.h"

namespace quib {

// Replaces the exception's parameter object; null only drops the present one. Frees `object` once
// it is written; if the writing raises, it stays with the caller.
void SetParamObj(ProcessErrorException& exception, std::unique_ptr<TPersistent>&& object);

// Reads the block at the first call. The object belongs to the exception; null when it has none.
TPersistent* GetParamObj(ProcessErrorException& exception);

// Reports `record` with its own `e` and `i`. If that raises, `param_object` passes to the
// exception; otherwise it stays with the caller.
void ProcessError(const tPERec& record, int e, int i, const TArrayOfConst& params,
                  std::unique_ptr<TPersistent>& param_object);

namespace internal {
void AttachLastErrorText(LastErrorException& exception);
}  // namespace internal

// The exception for the thread's last error. Unless its constructor found it a parameter block, it
// gets a tVarRecsStorage with the error's text.
template <std::derived_from<LastErrorException> Error>
Error AutoCreateForClient() {
  Error exception;
  if (exception.GetParamMem() == GlobalHandle::kNone) internal::AttachLastErrorText(exception);
  return exception;
}

}  // namespace quib
