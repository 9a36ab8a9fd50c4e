/*
 * Measures what the process holds on Linux, afresh at each call, for callers that compare two
 * measurements.
 */
#include "tests/system/footprint.h"

#include <malloc.h>
#include <pthread.h>

#include <climits>
#include <filesystem>
#include <vector>

// A sanitizer has a heap of its own. Null without one.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace quib::test {
namespace {

size_t HeapBytes() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return __sanitizer_get_current_allocated_bytes();
  }
  const struct mallinfo2 heap = mallinfo2();
  // Blocks that malloc maps directly are not in uordblks, so hblkhd adds them.
  return heap.uordblks + heap.hblkhd;
}

int64_t Descriptors() {
  // The iterator's own descriptor is counted too, which cancels out in a difference.
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

int64_t ThreadKeys() {
  std::vector<pthread_key_t> unused;
  // Creates keys until none is left; the limit less those created is the number in use.
  for (pthread_key_t key = 0; pthread_key_create(&key, nullptr) == 0;) unused.push_back(key);
  for (const pthread_key_t key : unused) pthread_key_delete(key);
  return PTHREAD_KEYS_MAX - std::ssize(unused);
}

}  // namespace

Footprint MeasureFootprint() {
  return {static_cast<int64_t>(HeapBytes()), Descriptors(), ThreadKeys()};
}

}  // namespace quib::test
