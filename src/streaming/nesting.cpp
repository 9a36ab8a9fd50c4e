/*
 * Keeps two depth counters per thread, one for values and one for whole streams, each with its own
 * limit.
 */
#include "streaming/nesting.h"

#include "runtime/exceptions.h"

namespace quib {
namespace {

// Leaves room for all 255 levels of the format.
constexpr int kMaxValueDepth = 300;
constexpr int kMaxStreamDepth = 16;

constinit thread_local int value_depth = 0;
constinit thread_local int stream_depth = 0;

}  // namespace

NestingScope NestingScope::OfValue() { return {value_depth, kMaxValueDepth}; }

NestingScope NestingScope::OfStream() { return {stream_depth, kMaxStreamDepth}; }

NestingScope::NestingScope(int& depth, int limit) : depth_(depth) {
  // Tested before counting: no destructor runs after a throw here, so a raised count would stay.
  if (depth_ >= limit) throw StreamError("Objects are nested too deeply");
  ++depth_;
}

}  // namespace quib
