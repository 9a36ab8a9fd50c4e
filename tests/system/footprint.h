#pragma once

#include <cstdint>

namespace quib::test {

// What the whole process holds of the things that run out.
struct Footprint {
  int64_t heap_bytes = 0;
  int64_t handles = 0;       // On Linux, file descriptors.
  int64_t thread_slots = 0;  // TLS indexes; on Linux, thread keys.
};

// No other thread may be at work.
Footprint MeasureFootprint();

}  // namespace quib::test
