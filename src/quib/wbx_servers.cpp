#include "quib/wbx_servers.h"

#include <atomic>

#include "platform/no_destructor.h"

namespace quib {
namespace {

constinit std::atomic<uint64_t> last_stay = 0;

// The disconnection handler never takes this lock.
struct CurrentList {
  std::mutex mutex;
  std::shared_ptr<TWBXServers> list;
};

CurrentList& Current() {
  static NoDestructor<CurrentList> current;
  return *current;
}

}  // namespace

TWBXServers::TWBXServers()
    : disconnections_(evtDisconnect, tramex::ThisServer(),
                      [this](const tEventInfo& event) { HookDisconnect(event); }) {}

std::optional<TWBXServers::Stay> TWBXServers::Find(std::string_view server) const {
  const std::lock_guard lock(mutex_);
  const auto found = servers_.find(server);
  return found == servers_.end() ? std::nullopt : std::optional(found->second);
}

TWBXServers::Stay TWBXServers::Add(std::string_view server) {
  const std::lock_guard lock(mutex_);
  return servers_.try_emplace(std::string(server), Stay{++last_stay}).first->second;
}

void TWBXServers::RemoveServer(std::string_view server) {
  const std::lock_guard lock(mutex_);
  if (const auto found = servers_.find(server); found != servers_.end()) servers_.erase(found);
}

void TWBXServers::HookDisconnect(const tEventInfo& event) {
  RemoveServer(event.LoginInfo.OtherServer);
}

std::shared_ptr<TWBXServers> WBXServersInitialized() {
  const std::lock_guard lock(Current().mutex);
  if (!Current().list) Current().list = std::make_shared<TWBXServers>();
  return Current().list;
}

void FreeWBXServers() noexcept {
  std::shared_ptr<TWBXServers> freed;  // Ends its subscription after the lock is released.
  const std::lock_guard lock(Current().mutex);
  freed.swap(Current().list);
}

}  // namespace quib
