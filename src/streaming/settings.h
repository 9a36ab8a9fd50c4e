// The options of the streaming, for the code that embeds it.
#pragma once

#include <string>
#include <vector>

#include "streaming/class_info.h"

namespace quib {

class TSortCollection;

// These three hold for the process and have no lock: set them before any thread streams.

// Whether values that equal their defaults are written too.
inline constinit bool DefWriteAllProperties = true;
// Whether dates are written as whole milliseconds, and not as floats.
inline constinit bool WriteForIntDate = true;
// Sub-objects of these classes, and of their descendants, are written in the classic form.
std::vector<const ClassInfo*>& WriteAsClassicClasses();

bool CheckReadWriteAsClassic(const TPersistent* object);

// These two belong to the calling thread.

// Unless empty, it replaces the mask "*" of the next write. Every write clears it.
std::string& NextWritePersistentMask();
// Takes in the next identified item that is read on its own, which clears it.
TSortCollection*& PseudoCollectionParent();

}  // namespace quib
