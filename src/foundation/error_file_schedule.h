#pragma once

#include <cstdint>
#include <mutex>

namespace quib {

// Decides when the error library gets a chance to shorten its file: after 100 reports or 30
// seconds, whichever comes first. Safe among threads.
class ErrorFileSchedule {
 public:
  // Counts one report, made at tick count `now`. True when the file is due.
  bool CountReport(uint32_t now) {
    const std::lock_guard lock(mutex_);
    // As a signed difference it survives the wrap of the tick count.
    const bool due =
        ++reports_ > kMostReports || static_cast<int32_t>(now - last_cut_) > kLongestMs;
    if (due) reports_ = 0;
    if (due || last_cut_ == 0) last_cut_ = now;
    return due;
  }

 private:
  static constexpr int kMostReports = 100;
  static constexpr int32_t kLongestMs = 30000;

  std::mutex mutex_;
  int reports_ = 0;
  uint32_t last_cut_ = 0;
};

}  // namespace quib
