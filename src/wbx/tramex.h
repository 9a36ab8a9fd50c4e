// The network kernel's connection state and events, called through the exception boundary. Any
// thread may call these. Names are cut to 255 characters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "wbx/tramex_contract.h"

namespace quib::tramex {

bool IsConnected(std::string_view server);

// This station's own network name.
std::string ThisServer();

// Runs on a thread of the kernel's. What it throws goes to the kernel.
using EventHandler = std::function<void(const tEventInfo&)>;

// Ends every subscription of the object, the data of the handlers' method pointers. The kernel
// calls none of them afterwards, but it need not wait for one that is under way.
void StopListenEventsByObject(const void* object) noexcept;

// Returns when no handler is running in the module's code, but for the few instructions on the
// way in to one that the kernel has only begun, and on the way out of one that is done. For
// unloading, after every subscription has ended; called from a handler, it never returns.
void WaitForHandlers() noexcept;

// For unloading, once every subscription has ended and no handler runs: lets go of the objects
// that the kernel knew them by.
void ForgetSubscriptions() noexcept;

// Has the handler called for each event of that type on the station `server` while this lives. A
// call may still be under way, or just beginning, when this has ended: the handler shares in what
// it uses rather than pointing to it, and lives until the last such call has returned.
class [[nodiscard]] Subscription {
 public:
  Subscription(uint32_t event_type, std::string_view server, EventHandler handler);
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription();

 private:
  // How the kernel knows this subscription: an address that the module holds until it unloads, so
  // that no other subscription in the process has it while this one may be called, and a late call
  // cannot reach a later subscription's handler.
  void* object_;
};

}  // namespace quib::tramex
