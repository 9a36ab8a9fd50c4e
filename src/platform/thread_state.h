// Per-thread state that may own memory.
//
// Use this in place of a `thread_local` with a destructor, which hangs a MinGW process when the
// thread ends and would be left behind when the library is unloaded.
#pragma once

#include <memory>

namespace quib::platform {

namespace internal {
// Answers the calling thread's entry for `key`, empty at first.
std::shared_ptr<void>& ThreadStateEntry(const void* key);
}  // namespace internal

// The calling thread's own T, value-initialised at first use. It is destroyed when the thread ends
// or by ReleaseThreadStates. The type is the key, so give each use a type of its own.
template <class T>
T& ThreadState() {
  static char key;
  std::shared_ptr<void>& entry = internal::ThreadStateEntry(&key);
  if (!entry) entry = std::make_shared<T>();
  return *static_cast<T*>(entry.get());
}

// Destroys the states of all threads. For unloading: no thread may be inside the library.
void ReleaseThreadStates();

}  // namespace quib::platform
