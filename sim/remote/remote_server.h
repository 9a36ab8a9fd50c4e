// What the simulated servers share: a name on the network, and faults on demand.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sim/remote/fault.h"
#include "sim/tramex/control.h"

namespace quib::sim {

// Up from the start. Any thread may call anything, but no call may be under way when the server
// goes down or is destroyed.
class RemoteServer {
 public:
  const std::string& name() const { return name_; }

  // While the server is down, calls to it fail and do not count. It forgets nothing.
  void GoDown() { listener_.reset(); }
  void ComeUp();
  void DropConnection() const { tramex::DropConnection(name_); }

  // The calls that have reached the server, spoilt ones included.
  size_t CallCount() const;

  // Spoils the n-th call from now, 1 being the next. Several faults may wait at once.
  void FailCall(size_t n, Fault fault);
  // Whether every fault has met its call. Those that have not are called off.
  bool FaultsFired();

 protected:
  RemoteServer(std::string name, tramex::Handler serve);
  ~RemoteServer() = default;

 private:
  std::optional<Fault> CountCall();

  const std::string name_;
  const tramex::Handler serve_;
  mutable std::mutex mutex_;
  size_t call_count_ = 0;
  std::map<size_t, Fault> faults_;  // By the count of the call that they wait for.
  std::optional<tramex::Server> listener_;
};

}  // namespace quib::sim
