/*
 * Keeps the subscriptions to kernel events and calls their handlers one at a time from a single
 * background thread. Posting an event copies it into a queue, once for each matching subscription,
 * and the thread takes deliveries from the front unless events are held. Stopping an object
 * removes its subscriptions and queued deliveries, then deals with a handler of its that is
 * already taken up, by one of two policies that tests can switch. State is shared under one mutex,
 * which is released while a handler runs.
 */
#include "sim/tramex/events.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/no_destructor.h"
#include "runtime/text.h"
#include "sim/tramex/control.h"

namespace quib::sim::tramex {
namespace {

using namespace std::chrono_literals;

// How long a lagging kernel waits for a stop before it calls a handler that it has taken up.
constexpr auto kLag = 100ms;

class Dispatcher {
 public:
  Dispatcher() {
    const char* const mode = std::getenv(kKernelModeVariable);
    // Set before the thread starts, so no lock is needed here.
    waits_ = mode == nullptr || std::string_view(mode) != kKernelDoesNotWait;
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

  // Waits for a handler of the object that is running, so that the object may then be freed. A
  // kernel that does not wait returns once its thread has gone into the handler, which it then
  // may still be running: it calls none afterwards.
  void Unsubscribe(const void* object) {
    // Serves both lists below, since a subscription and a delivery each have a `handler`.
    const auto of_object = [&](const auto& entry) { return entry.handler.data == object; };
    std::unique_lock lock(mutex_);
    std::erase_if(subscriptions_, of_object);
    // Without this, an event queued before the stop would still reach the object afterwards.
    std::erase_if(queue_, of_object);
    // Ends the lag in Run early. An empty `running_for_` equals no pointer, not even a null
    // `object`.
    if (running_for_ == object) stopped_while_running_ = true;
    changed_.notify_all();
    // A handler may stop its own object. It runs on the kernel's thread, which would otherwise
    // wait here for itself for ever.
    if (std::this_thread::get_id() == thread_ || running_for_ != object) return;
    if (waits_) {
      changed_.wait(lock, [&] { return running_for_ != object; });
      return;
    }
    // Read under the lock, this is the number of the delivery now running. If it is 3 and
    // `handed_over_` is still 2, the loop below yields until the thread stores 3, just before it
    // calls the handler.
    const uint64_t taken_up = taken_up_;
    // A lagging thread needs the mutex to come out of its wait, so spinning with it held would
    // never end.
    lock.unlock();
    while (handed_over_.load() < taken_up) std::this_thread::yield();
  }

  void Post(const tEventInfo& event) {
    const std::lock_guard lock(mutex_);
    for (const Subscription& subscription : subscriptions_) {
      if (subscription.event_type == event.EventType &&
          SameText(subscription.station, event.FromServer)) {
        queue_.push_back({subscription.handler, event});
        // Cleared only when somebody listens: an event without a subscriber leaves WaitUntilBegun
        // as it was.
        begun_since_post_ = false;
      }
    }
    changed_.notify_all();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Both parts are needed: the last delivery leaves the queue before its handler runs. Run
    // changes the two under one lock, so no gap shows between them.
    changed_.wait(lock, [&] { return queue_.empty() && !running_for_; });
  }

  void WaitUntilBegun() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return begun_since_post_; });
  }

  void Hold(bool hold) {
    const std::lock_guard lock(mutex_);
    // Stops the thread from taking up more; a delivery that it has already taken up goes on.
    held_ = hold;
    changed_.notify_all();
  }

  bool WaitForHandlersOnStop(bool wait) {
    const std::lock_guard lock(mutex_);
    return std::exchange(waits_, wait);
  }

  bool LagBehindStops(bool lag) {
    const std::lock_guard lock(mutex_);
    return std::exchange(lags_, lag);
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
      // Copied out, because the queue may change while the handler runs without the lock.
      Delivery next = queue_.front();
      queue_.pop_front();
      running_for_ = next.handler.data;
      const uint64_t delivery = ++taken_up_;
      begun_since_post_ = true;
      changed_.notify_all();
      // The wait releases the mutex, which lets Unsubscribe in to set the flag. The handler is
      // called in either case, after the stop or after the time has run out.
      if (lags_) changed_.wait_for(lock, kLag, [&] { return stopped_while_running_; });
      // Handlers run unlocked, so they may subscribe, stop or post without a deadlock.
      lock.unlock();
      // Stored before the call, not after it: a stop that does not wait for handlers may return
      // from here on, while the handler is still running.
      handed_over_.store(delivery);
      CallForeignQuietly([&] { next.handler.code(next.handler.data, &next.event); });
      lock.lock();
      running_for_.reset();
      // Reset for each delivery, or one stop would cut short the lag of the next.
      stopped_while_running_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  // Shared by the thread and all the waiters, each with its own condition, hence notify_all
  // throughout.
  std::condition_variable changed_;
  std::vector<Subscription> subscriptions_;
  std::deque<Delivery> queue_;
  // Optional, so that a handler whose data pointer is null still counts as running.
  std::optional<const void*> running_for_;
  bool held_ = false;
  bool waits_ = true;
  bool lags_ = false;
  bool stopped_while_running_ = false;
  bool begun_since_post_ = false;
  uint64_t taken_up_ = 0;                  // Deliveries that this thread has taken up,
  std::atomic<uint64_t> handed_over_ = 0;  // and of those, the ones it has gone to call.
  int32_t last_handle_ = 0;
  std::thread::id thread_;
};

Dispatcher& TheDispatcher() {
  // The detached thread goes on using the dispatcher while the process ends, so it must not be
  // destroyed.
  static NoDestructor<Dispatcher> dispatcher;
  return *dispatcher;
}

}  // namespace

void PostDisconnection(std::string_view lost_server) {
  tEventInfo event;
  // Subscriptions are matched against this name, so listeners subscribe to this server's own
  // station; the server that was lost is in LoginInfo.
  event.FromServer = kThisServer;
  event.EventType = evtDisconnect;
  event.LoginInfo.ThisServer = kThisServer;
  event.LoginInfo.OtherServer = lost_server;
  TheDispatcher().Post(event);
}

void WaitForEvents() { TheDispatcher().WaitUntilIdle(); }

void HoldEvents(bool hold) { TheDispatcher().Hold(hold); }

void WaitForAHandlerToBegin() { TheDispatcher().WaitUntilBegun(); }

bool WaitForHandlersOnStop(bool wait) { return TheDispatcher().WaitForHandlersOnStop(wait); }

bool LagBehindStops(bool lag) { return TheDispatcher().LagBehindStops(lag); }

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
