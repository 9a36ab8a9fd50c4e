#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace quib::sim::tasker32 {

// Gives every job a thread of its own at once, and keeps the threads for later jobs, because
// starting one under Wine is slow. They end with the process, so a pool must never be destroyed.
class ThreadPool {
 public:
  // `job` must not throw.
  void Start(std::function<void()> job);
  void WaitUntilIdle();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable job_arrived_;
  std::condition_variable all_done_;
  std::deque<std::function<void()>> waiting_;
  size_t threads_ = 0;
  size_t unfinished_ = 0;  // Waiting or running.
};

}  // namespace quib::sim::tasker32
