// The card servers that this process has opened.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text.h"
#include "wbx/tramex.h"

namespace quib {

// Names compare without case. The network kernel's thread drops a server from the list when its
// connection is lost; the lock is never held while anything is called.
class TWBXServers {
 public:
  // One unbroken stay of a server in the list. No two are the same in the life of the process, so
  // whoever keeps one can tell that the server has been dropped and opened again by someone else.
  enum class Stay : uint64_t {};

  TWBXServers();

  std::optional<Stay> Find(std::string_view server) const;
  // A server that is already listed keeps its stay.
  Stay Add(std::string_view server);
  void RemoveServer(std::string_view server);

 private:
  // Shared with the disconnection handler, which the kernel may still be running when the list
  // has gone.
  struct Names {
    std::mutex mutex;
    std::map<std::string, Stay, TextLess> servers;
  };

  static void DropName(Names& names, std::string_view server);
  static void HookDisconnect(Names& names, const tEventInfo& event);

  std::shared_ptr<Names> names_ = std::make_shared<Names>();
  tramex::Subscription disconnections_;
};

// The process's list, made at first need.
std::shared_ptr<TWBXServers> WBXServersInitialized();

// Lets the list go: it ends with its last user, and every instance negotiates anew.
void FreeWBXServers() noexcept;

}  // namespace quib
