// Per-thread state that may own memory.
//
// Use this in place of a `thread_local` with a destructor, which hangs a MinGW process when the
// thread ends and would be left behind when the library is unloaded.
#pragma once

#include <memory>
#include <utility>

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

// Stands for the thread that made it, and never for another: a thread id, unlike it, is given
// again once its thread has ended. Any thread may ask a mark, as long as it does not change it.
class ThreadMark {
 public:
  // The calling thread's. May raise std::bad_alloc at that thread's first use of its states.
  static ThreadMark OfThisThread();

  // Whether the mark stands for no living thread any more: its thread has ended, or
  // ReleaseThreadStates has run.
  bool Ended() const { return state_.expired(); }
  friend bool operator==(const ThreadMark& one, const ThreadMark& other) {
    return !one.state_.owner_before(other.state_) && !other.state_.owner_before(one.state_);
  }

 private:
  explicit ThreadMark(std::weak_ptr<void> state) : state_(std::move(state)) {}

  // A state of the thread, which the mark keeps from being given out again while it exists.
  std::weak_ptr<void> state_;
};

}  // namespace quib::platform
