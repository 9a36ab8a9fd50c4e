// Small helpers that all the tests share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/boundary.h"

namespace quib::test {

// The bytes that a listing such as "03 2C 01" or "03 2c | 01" stands for.
std::string Hex(std::string_view listing);
// The listing of some bytes, so that a mismatch can be read: "03 2C 01".
std::string ToHex(std::string_view bytes);

// Describes what `action` throws. Fails the test when it throws nothing.
ExceptionDescription Thrown(const std::function<void()>& action);

// Runs `work(0)` to `work(count - 1)`, each on a thread of its own, and waits for them all.
void OnThreads(int count, const std::function<void(int)>& work);

// An empty folder that is removed, with all it holds, at the end of the test.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  std::string Path(std::string_view name) const;

 private:
  std::string folder_;
};

// What several threads tell, in the order in which they told it.
class EventLog {
 public:
  void Note(std::string event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::vector<std::string> Events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quib::test
