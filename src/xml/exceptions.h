#pragma once

#include <string>

#include "runtime/exceptions.h"

namespace quib {

QUIB_EXCEPTION(XmlTreeException, Exception);
QUIB_EXCEPTION(NeedAttrException, XmlTreeException);
QUIB_EXCEPTION(NeedChildException, XmlTreeException);

// Reading, writing and cloning recurse on the host's stack, so they stop at this many elements
// within each other.
inline constexpr int kMaxXmlDepth = 256;

// The outermost element has the depth 1.
inline void CheckXmlDepth(int depth) {
  if (depth > kMaxXmlDepth) {
    throw XmlTreeException("Elements are nested deeper than " + std::to_string(kMaxXmlDepth));
  }
}

}  // namespace quib
