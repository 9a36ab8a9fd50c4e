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

// Has `handler` called for each event of that type on the station `server`, and answers the
// subscription's handle. The kernel knows the handler by its address, so it must stay where it is
// until StopListenEventsByObject.
int32_t ListenEvent(uint32_t event_type, std::string_view server, EventHandler& handler);

// Ends every subscription of the handler. The kernel may wait here for a call that is under way,
// so hold no lock that the handler takes.
void StopListenEventsByObject(const EventHandler& handler) noexcept;

// The two as one scope. Declare it after everything that the handler uses.
class [[nodiscard]] Subscription {
 public:
  Subscription(uint32_t event_type, std::string_view server, EventHandler handler);
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { StopListenEventsByObject(handler_); }

 private:
  EventHandler handler_;
};

}  // namespace quib::tramex
