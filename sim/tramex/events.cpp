#include "sim/tramex/events.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/no_destructor.h"
#include "runtime/text.h"
#include "sim/tramex/control.h"

namespace quib::sim::tramex {
namespace {

class Dispatcher {
 public:
  Dispatcher() {
    // Never joined: a library may not wait for a thread while the process ends.
    std::thread thread([this] { Run(); });
    thread_ = thread.get_id();
    thread.detach();
  }

  int32_t Subscribe(uint32_t event_type, std::string_view station, tEventHandler handler) {
    const std::lock_guard lock(mutex_);
    subscriptions_.push_back({event_type, std::string(station), handler});
    return ++last_handle_;
  }

  // Waits for a handler of the object that is running, so that the object may then be freed.
  void Unsubscribe(const void* object) {
    const auto of_object = [&](const auto& entry) { return entry.handler.data == object; };
    std::unique_lock lock(mutex_);
    std::erase_if(subscriptions_, of_object);
    std::erase_if(queue_, of_object);
    changed_.notify_all();
    if (std::this_thread::get_id() == thread_) return;
    changed_.wait(lock, [&] { return running_for_ != object; });
  }

  void Post(const tEventInfo& event) {
    const std::lock_guard lock(mutex_);
    for (const Subscription& subscription : subscriptions_) {
      if (subscription.event_type == event.EventType &&
          SameText(subscription.station, event.FromServer)) {
        queue_.push_back({subscription.handler, event});
      }
    }
    changed_.notify_all();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && !running_for_; });
  }

  void Hold(bool hold) {
    const std::lock_guard lock(mutex_);
    held_ = hold;
    changed_.notify_all();
  }

  size_t SubscriptionCount() {
    const std::lock_guard lock(mutex_);
    return subscriptions_.size();
  }

 private:
  struct Subscription {
    uint32_t event_type;
    std::string station;
    tEventHandler handler;
  };
  struct Delivery {
    tEventHandler handler;
    tEventInfo event;
  };

  [[noreturn]] void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !held_ && !queue_.empty(); });
      Delivery next = queue_.front();
      queue_.pop_front();
      running_for_ = next.handler.data;
      lock.unlock();
      CallForeignQuietly([&] { next.handler.code(next.handler.data, &next.event); });
      lock.lock();
      running_for_.reset();
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Subscription> subscriptions_;
  std::deque<Delivery> queue_;
  std::optional<const void*> running_for_;
  bool held_ = false;
  int32_t last_handle_ = 0;
  std::thread::id thread_;
};

Dispatcher& TheDispatcher() {
  static NoDestructor<Dispatcher> dispatcher;
  return *dispatcher;
}

}  // namespace

void PostDisconnection(std::string_view lost_server) {
  tEventInfo event;
  event.FromServer = kThisServer;
  event.EventType = evtDisconnect;
  event.LoginInfo.ThisServer = kThisServer;
  event.LoginInfo.OtherServer = lost_server;
  TheDispatcher().Post(event);
}

void WaitForEvents() { TheDispatcher().WaitUntilIdle(); }

void HoldEvents(bool hold) { TheDispatcher().Hold(hold); }

size_t SubscriptionCount() { return TheDispatcher().SubscriptionCount(); }

}  // namespace quib::sim::tramex

namespace quib::tramex::entry {

using sim::tramex::TheDispatcher;

void QUIB_REGISTER ThisServer(ShortString<>* result) { *result = sim::tramex::kThisServer; }

Boolean QUIB_REGISTER ListenEvent(uint32_t event_type, const uint8_t* server, int32_t* handle,
                                  tEventHandler handler) {
  return Guard([&] {
    *handle = TheDispatcher().Subscribe(event_type, ViewShortString(server), handler);
    return true;
  });
}

void QUIB_REGISTER StopListenEventsByObject(const void* object) {
  Guard([&] { TheDispatcher().Unsubscribe(object); });
}

}  // namespace quib::tramex::entry
