// Argument records as bytes: the kind tag, then the value.
#pragma once

#include "runtime/stream.h"
#include "runtime/var_rec.h"
#include "streaming/persistent.h"

namespace quib {

// A record that points to the object, or to none, without owning it.
TVarRec MakeVarRec(TPersistent* object);

// A kind that has no encoding raises error 330, with only its tag written.
void WriteConst(TStream& stream, const TVarRec& record);

// The record owns what it points to, an object included. A kind that has no encoding raises error
// 331, and a value that is cut short ReadError.
TVarRec ReadVarRec(TStream& stream);

// Frees records that ReadVarRec made, with their objects, and empties the array.
void FreeVarRecArray(TArrayOfConst& array) noexcept;

}  // namespace quib
