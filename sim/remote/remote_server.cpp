/*
 * Puts a handler on the network under a name, counts the calls and lets a fault take over the call
 * it waits for.
 */
#include "sim/remote/remote_server.h"

#include <utility>

namespace quib::sim {

RemoteServer::RemoteServer(std::string name, tramex::Handler serve)
    : name_(std::move(name)), serve_(std::move(serve)) {
  ComeUp();
}

void RemoteServer::ComeUp() {
  listener_.emplace(name_, [this](const tramex::Call& call) {
    const std::optional<Fault> fault = CountCall();
    // CountCall has released the lock by now, so an interceptor may itself call FailCall or
    // CallCount.
    return fault ? fault->intercept(call, serve_) : serve_(call);
  });
}

size_t RemoteServer::CallCount() const {
  const std::lock_guard lock(mutex_);
  return call_count_;
}

void RemoteServer::FailCall(size_t n, Fault fault) {
  const std::lock_guard lock(mutex_);
  // After 4 calls, n = 1 waits for call 5. A second fault for the same call replaces the first.
  faults_[call_count_ + n] = std::move(fault);
}

bool RemoteServer::FaultsFired() {
  const std::lock_guard lock(mutex_);
  return std::exchange(faults_, {}).empty();
}

std::optional<Fault> RemoteServer::CountCall() {
  const std::lock_guard lock(mutex_);
  // Takes the fault out of the map, so it fires once.
  auto due = faults_.extract(++call_count_);
  if (due.empty()) return std::nullopt;
  return std::move(due.mapped());
}

}  // namespace quib::sim
