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
    : disconnections_(
          evtDisconnect, tramex::ThisServer(),
          [names = names_](const tEventInfo& event) { HookDisconnect(*names, event); }) {}

std::optional<TWBXServers::Stay> TWBXServers::Find(std::string_view server) const {
  const std::lock_guard lock(names_->mutex);
  const auto found = names_->servers.find(server);
  return found == names_->servers.end() ? std::nullopt : std::optional(found->second);
}

TWBXServers::Stay TWBXServers::Add(std::string_view server) {
  const std::lock_guard lock(names_->mutex);
  return names_->servers.try_emplace(std::string(server), Stay{++last_stay}).first->second;
}

void TWBXServers::RemoveServer(std::string_view server) { DropName(*names_, server); }

void TWBXServers::DropName(Names& names, std::string_view server) {
  const std::lock_guard lock(names.mutex);
  if (const auto found = names.servers.find(server); found != names.servers.end()) {
    names.servers.erase(found);
  }
}

void TWBXServers::HookDisconnect(Names& names, const tEventInfo& event) {
  DropName(names, event.LoginInfo.OtherServer);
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
