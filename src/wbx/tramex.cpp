#include "wbx/tramex.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/boundary.h"
#include "platform/foreign_calls.h"
#include "platform/no_destructor.h"

namespace quib::tramex {
namespace {

// The kernel knows a subscription by its object alone, ends every subscription of an object in the
// whole process, and may still call a handler after StopListenEventsByObject has returned. So each
// object is the address of a cell that this load of the module holds until it unloads: while it
// holds it, no live object of another library or of another copy of the module has that address,
// and no later subscription of this load is given it.
struct Subscribers {
  std::mutex mutex;
  std::map<const void*, std::shared_ptr<const EventHandler>> live;
  std::vector<std::unique_ptr<char>> objects;  // Only their addresses are of use.
};

// Calls from the kernel that are in the module's code.
constinit platform::ForeignCalls calls_under_way;

Subscribers& TheSubscribers() {
  static NoDestructor<Subscribers> subscribers;
  return *subscribers;
}

void* Enter(EventHandler handler) {
  auto shared = std::make_shared<const EventHandler>(std::move(handler));
  const std::lock_guard lock(TheSubscribers().mutex);
  void* object = TheSubscribers().objects.emplace_back(std::make_unique<char>()).get();
  TheSubscribers().live.emplace(object, std::move(shared));
  return object;
}

// The handler, once out of the list, ends after the lock is released: it may own anything.
void Leave(const void* object) noexcept {
  std::shared_ptr<const EventHandler> leaving;
  const std::lock_guard lock(TheSubscribers().mutex);
  if (const auto found = TheSubscribers().live.find(object); found != TheSubscribers().live.end()) {
    leaving = std::move(found->second);
    TheSubscribers().live.erase(found);
  }
}

std::shared_ptr<const EventHandler> Find(const void* object) {
  const std::lock_guard lock(TheSubscribers().mutex);
  const auto found = TheSubscribers().live.find(object);
  return found == TheSubscribers().live.end() ? nullptr : found->second;
}

void Deliver(void* object, const tEventInfo& event) {
  if (const std::shared_ptr<const EventHandler> handler = Find(object)) (*handler)(event);
}

// A call for a subscription that has ended does nothing. Unloading waits for the calls that are
// counted, so the count goes up before anything else, and the guard takes it down at the very end.
void QUIB_REGISTER DeliverEvent(void* object, tEventInfo* event) {
  calls_under_way.Enter();
  GuardCounted(calls_under_way, [&] { Deliver(object, *event); });
}

void ListenEvent(uint32_t event_type, std::string_view server, void* object) {
  const ShortString<> name(server);
  const tEventHandler method{DeliverEvent, object};
  int32_t handle = 0;  // Ends nothing: the kernel ends subscriptions by their object.
  CallForeign([&] { entry::ListenEvent(event_type, name.length_byte(), &handle, method); });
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

void StopListenEventsByObject(const void* object) noexcept {
  CallForeignQuietly([&] { entry::StopListenEventsByObject(object); });
}

void WaitForHandlers() noexcept { calls_under_way.WaitUntilNone(); }

void ForgetSubscriptions() noexcept {
  std::vector<std::unique_ptr<char>> forgotten;  // Freed after the lock is released.
  const std::lock_guard lock(TheSubscribers().mutex);
  forgotten.swap(TheSubscribers().objects);
}

Subscription::Subscription(uint32_t event_type, std::string_view server, EventHandler handler)
    : object_(Enter(std::move(handler))) {
  try {
    ListenEvent(event_type, server, object_);
  } catch (...) {
    Leave(object_);
    throw;
  }
}

// Out of the list first: a call that the kernel begins after that does nothing.
Subscription::~Subscription() {
  Leave(object_);
  StopListenEventsByObject(object_);
}

}  // namespace quib::tramex
