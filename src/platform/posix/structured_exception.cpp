/*
 * Carries a structured exception as an ordinary C++ throw, so destructors run on the way to
 * CatchStructured, which lets exceptions of other types pass.
 */
#include "platform/structured_exception.h"

namespace quib::platform {

void RaiseStructured(const StructuredException& exception) { throw StructuredException(exception); }

bool CatchStructured(void (*call)(void*), void* context, StructuredException* caught) {
  try {
    call(context);
    return false;
  } catch (const StructuredException& exception) {
    *caught = exception;
    return true;
  }
}

}  // namespace quib::platform
