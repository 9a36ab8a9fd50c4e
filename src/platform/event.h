#pragma once

namespace quib::platform {

// Lets one thread tell another, once, that something is done. Unlike with a condition variable,
// the waiter may destroy it as soon as Wait returns, even if Signal has not returned yet.
class Event {
 public:
  // The constructor and Wait raise OsError.
  Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event();

  void Signal() noexcept;
  // Has no time-out.
  void Wait();

 private:
  void* handle_;
};

}  // namespace quib::platform
