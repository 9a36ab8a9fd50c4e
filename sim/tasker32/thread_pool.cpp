/*
 * Queues jobs for detached threads, adding a thread when none is free, and lets a caller wait
 * until no job is left.
 */
#include "sim/tasker32/thread_pool.h"

#include <thread>
#include <utility>

namespace quib::sim::tasker32 {

void ThreadPool::Start(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    // Each thread already has a job to run: with 2 threads and 2 unfinished jobs, a third job
    // needs a third thread.
    if (unfinished_ == threads_) {
      std::thread([this] { Work(); }).detach();
      ++threads_;
    }
    waiting_.push_back(std::move(job));
    ++unfinished_;
  }
  job_arrived_.notify_one();
}

void ThreadPool::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  all_done_.wait(lock, [&] { return unfinished_ == 0; });
}

void ThreadPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    job_arrived_.wait(lock, [&] { return !waiting_.empty(); });
    const std::function<void()> job = std::move(waiting_.front());
    waiting_.pop_front();
    // Unlocked while the job runs, so that Start and the other threads can go on.
    lock.unlock();
    job();
    lock.lock();
    if (--unfinished_ == 0) all_done_.notify_all();
  }
}

}  // namespace quib::sim::tasker32
