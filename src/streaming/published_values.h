// Copying and comparing objects by their published properties.
#pragma once

#include "streaming/class_info.h"

namespace quib {

class TCollection;

// Copies one property that both objects have, unless it is read-only or not stored in `source`.
// A sub-object is assigned in place, if both have one and it knows how.
void CopyProperty(TPersistent& destination, const TPersistent& source, const PropInfo& property);

// True when the classes differ, or a property does. Floats, dates, variants, methods and defined
// properties are not compared.
bool IsDiffProps(const TPersistent& a, const TPersistent& b);
bool IsDiffCol(const TCollection& a, const TCollection& b);

}  // namespace quib
