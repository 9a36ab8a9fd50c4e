#include "wbx/tramex.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/boundary.h"
#include "platform/foreign_calls.h"
#include "platform/no_destructor.h"

namespace quib::tramex {
namespace {

// The live subscriptions by number. The kernel holds a number, not an address, because it may
// still call a handler after StopListenEventsByObject has returned.
struct Subscribers {
  std::mutex mutex;
  uintptr_t last = 0;
  std::map<uintptr_t, std::shared_ptr<const EventHandler>> by_number;
};

// Calls from the kernel that are in the module's code.
constinit platform::ForeignCalls calls_under_way;

Subscribers& TheSubscribers() {
  static NoDestructor<Subscribers> subscribers;
  return *subscribers;
}

void* ObjectOf(uintptr_t number) { return reinterpret_cast<void*>(number); }

uintptr_t Enter(EventHandler handler) {
  auto shared = std::make_shared<const EventHandler>(std::move(handler));
  const std::lock_guard lock(TheSubscribers().mutex);
  const uintptr_t number = ++TheSubscribers().last;
  TheSubscribers().by_number.emplace(number, std::move(shared));
  return number;
}

// The handler, once out of the list, ends after the lock is released: it may own anything.
void Leave(uintptr_t number) noexcept {
  std::shared_ptr<const EventHandler> leaving;
  const std::lock_guard lock(TheSubscribers().mutex);
  if (const auto found = TheSubscribers().by_number.find(number);
      found != TheSubscribers().by_number.end()) {
    leaving = std::move(found->second);
    TheSubscribers().by_number.erase(found);
  }
}

std::shared_ptr<const EventHandler> Find(const void* object) {
  const std::lock_guard lock(TheSubscribers().mutex);
  const auto found = TheSubscribers().by_number.find(reinterpret_cast<uintptr_t>(object));
  return found == TheSubscribers().by_number.end() ? nullptr : found->second;
}

void Deliver(void* object, const tEventInfo& event) {
  if (const std::shared_ptr<const EventHandler> handler = Find(object)) (*handler)(event);
}

// A call for a subscription that has ended does nothing. The count comes down as the last thing
// that the call does here, since unloading waits for it; so Guard is not the only statement. A
// handler that raises leaves through the kernel, and takes itself off the count first.
void QUIB_REGISTER DeliverEvent(void* object, tEventInfo* event) {
  calls_under_way.Enter();
  Guard([&] {
    try {
      Deliver(object, *event);
    } catch (...) {
      calls_under_way.Leave();
      throw;
    }
  });
  calls_under_way.Leave();
}

void ListenEvent(uint32_t event_type, std::string_view server, uintptr_t number) {
  const ShortString<> name(server);
  const tEventHandler method{DeliverEvent, ObjectOf(number)};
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

Subscription::Subscription(uint32_t event_type, std::string_view server, EventHandler handler)
    : number_(Enter(std::move(handler))) {
  try {
    ListenEvent(event_type, server, number_);
  } catch (...) {
    Leave(number_);
    throw;
  }
}

// Out of the list first: a call that the kernel begins after that does nothing.
Subscription::~Subscription() {
  Leave(number_);
  StopListenEventsByObject(ObjectOf(number_));
}

}  // namespace quib::tramex
