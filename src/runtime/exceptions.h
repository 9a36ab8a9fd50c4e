// The general-purpose exceptions.
#pragma once

#include <string_view>

#include "platform/exception.h"

namespace quib {

// A value or an index does not fit where it is put.
QUIB_EXCEPTION(RangeError, Exception);
// The result of integer arithmetic does not fit its type.
QUIB_EXCEPTION(OverflowError, Exception);
QUIB_EXCEPTION(DivisionByZeroError, Exception);
// A text or a value cannot be read as the type asked for.
QUIB_EXCEPTION(ConversionError, Exception);
// An object is not of the class, or lacks the interface, that it must have.
QUIB_EXCEPTION(InvalidCastError, Exception);
QUIB_EXCEPTION(ListError, Exception);
// One of the module's own invariants is broken.
QUIB_EXCEPTION(AssertionError, Exception);
// Ends an operation silently: error reports leave its text out.
QUIB_EXCEPTION(EAbort, Exception);

QUIB_EXCEPTION(StreamError, Exception);
QUIB_EXCEPTION(ReadError, StreamError);
QUIB_EXCEPTION(WriteError, StreamError);
QUIB_EXCEPTION(FileOpenError, StreamError);

// Out of line, to keep the checks that call them small.
[[noreturn]] void ThrowRangeError();
[[noreturn]] void ThrowOverflowError();
[[noreturn]] void ThrowDivisionByZero();
[[noreturn]] void ThrowAssertionError(std::string_view invariant);

// The module's assertion. It raises, because aborting would take the host down.
inline void Require(bool holds, std::string_view invariant) {
  if (!holds) ThrowAssertionError(invariant);
}

}  // namespace quib
