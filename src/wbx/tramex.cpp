#include "wbx/tramex.h"

#include <utility>

#include "platform/boundary.h"

namespace quib::tramex {
namespace {

void QUIB_REGISTER DeliverEvent(void* handler, tEventInfo* event) {
  Guard([&] { (*static_cast<const EventHandler*>(handler))(*event); });
}

}  // namespace

bool IsConnected(std::string_view server) {
  const ShortString<> name(server);
  return CallForeign([&] { return entry::IsConnected(name.length_byte()); });
}

std::string ThisServer() {
  ShortString<> name;
  CallForeign([&] { entry::ThisServer(&name); });
  return std::string(name.view());
}

int32_t ListenEvent(uint32_t event_type, std::string_view server, EventHandler& handler) {
  const ShortString<> name(server);
  const tEventHandler method{DeliverEvent, &handler};
  int32_t handle = 0;
  CallForeign([&] { entry::ListenEvent(event_type, name.length_byte(), &handle, method); });
  return handle;
}

void StopListenEventsByObject(const EventHandler& handler) noexcept {
  CallForeignQuietly([&] { entry::StopListenEventsByObject(&handler); });
}

Subscription::Subscription(uint32_t event_type, std::string_view server, EventHandler handler)
    : handler_(std::move(handler)) {
  ListenEvent(event_type, server, handler_);
}

}  // namespace quib::tramex
