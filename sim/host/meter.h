#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/handles.h"
#include "platform/interfaced_exception.h"

namespace quib::sim {

// What a host raises when it is told to.
class HostFault : public tInterfacedException {
 public:
  static constexpr int32_t kCode = 7001;

  HostFault() : tInterfacedException("The host was told to fail") {}
  std::string_view ClassName() const override { return "HostFault"; }
  int32_t QUIB_REGISTER GetErrorCode() const override { return kCode; }
};

// Counts what a host has lent out and how often it is called. Any thread may use it. It orders no
// memory, so that it hides none of the module's races from ThreadSanitizer.
class Meter {
 public:
  int64_t references() const { return references_.load(kRelaxed); }
  int64_t strings() const { return strings_.load(kRelaxed); }
  int64_t calls() const { return calls_.load(kRelaxed); }

  void RaiseOnCall(int64_t n) { failing_call_.store(n == 0 ? 0 : calls() + n, kRelaxed); }
  bool FaultFired() const {
    const int64_t failing = failing_call_.load(kRelaxed);
    return failing != 0 && calls() >= failing;
  }

  // Throws HostFault when this is the call that is to fail.
  void CountCall() {
    if (calls_.fetch_add(1, kRelaxed) + 1 == failing_call_.load(kRelaxed)) throw HostFault();
  }
  void CountReferences(int change) { references_.fetch_add(change, kRelaxed); }
  // A reference given back, which the watcher, if any, hears of.
  void CountRelease() {
    CountReferences(-1);
    if (release_watcher_) release_watcher_();
  }
  // Null for none. Set it while no module is called.
  void WatchReleases(std::function<void()> watcher) { release_watcher_ = std::move(watcher); }

  // Creates, resizes or frees a host string.
  void Resize(HostString& text, size_t length);
  HostString NewString(std::string_view text);

 private:
  static constexpr auto kRelaxed = std::memory_order_relaxed;

  std::atomic<int64_t> references_ = 0;
  std::atomic<int64_t> strings_ = 0;
  std::atomic<int64_t> calls_ = 0;
  std::atomic<int64_t> failing_call_ = 0;
  std::function<void()> release_watcher_;
};

// A host string for the length of one call to the module.
class LentString {
 public:
  LentString(Meter& meter, std::string_view text) : meter_(meter), string_(meter.NewString(text)) {}
  LentString(const LentString&) = delete;
  LentString& operator=(const LentString&) = delete;
  ~LentString() { meter_.Resize(string_, 0); }

  HostString& variable() { return string_; }
  std::string text() const;

 private:
  Meter& meter_;
  HostString string_;
};

}  // namespace quib::sim
