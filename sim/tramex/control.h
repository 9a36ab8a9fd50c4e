// What a test may ask of the network kernel's stand-in, beside the entry points the module uses.
//
// All servers live in this process, and their names compare without case. A call connects to its
// server, and the connection stands until it is dropped. Any thread may call anything here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/boundary.h"
#include "sim/tramex/call.h"

namespace quib::sim::tramex {

// What ThisServer answers.
inline constexpr std::string_view kThisServer = "HX9SERVER";

// Runs on the caller's thread, with no lock held. What it throws fails the call with the code 217
// and the exception's message.
using Handler = std::function<Reply(const Call&)>;

namespace internal {
QUIB_EXPORT void AddServer(std::string_view name, const Handler* guarded_handler);
QUIB_EXPORT void RemoveServer(std::string_view name);
}  // namespace internal

// Serves a name, which must be free, while it lives; then its connection drops, and calls to the
// name fail with kServerNotFoundCode. It must outlive the calls that it serves.
class Server {
 public:
  Server(std::string name, Handler handler)
      : name_(std::move(name)), guarded_([handler = std::move(handler)](const Call& call) {
          return Guard([&] { return handler(call); });
        }) {
    CallForeign([&] { internal::AddServer(name_, &guarded_); });
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server() { internal::RemoveServer(name_); }

 private:
  std::string name_;
  Handler guarded_;
};

// Ends the connection, if one stands. IsConnected knows at once; the disconnection event follows
// from the kernel's own thread.
QUIB_EXPORT void DropConnection(std::string_view server);

// Returns when every event so far has been handled. Not while events are held.
QUIB_EXPORT void WaitForEvents();
// Returns when the kernel's thread has begun to call a handler for the latest event. Not while
// events are held.
QUIB_EXPORT void WaitForAHandlerToBegin();
// While held, events queue up and none is delivered.
QUIB_EXPORT void HoldEvents(bool hold);
QUIB_EXPORT size_t SubscriptionCount();

// Whether StopListenEventsByObject waits for a handler of the object that is running, as it does
// at first. The kernel is only bound not to call one afterwards. The environment variable
// QUIB_SIM_KERNEL=does-not-wait starts the kernel without waiting.
QUIB_EXPORT bool WaitForHandlersOnStop(bool wait);  // Answers the setting before.
// While set, the kernel's thread holds a handler that it has taken up until that handler's object
// is stopped, or 100 ms have passed, and then calls it: as if it had lost the processor on its way
// into the handler. A module can then be shown what it has freed, but must not be unloaded.
QUIB_EXPORT bool LagBehindStops(bool lag);

// A kernel that does not wait, lagging or not, while this lives.
class KernelThatDoesNotWait {
 public:
  explicit KernelThatDoesNotWait(bool lagging)
      : waited_(WaitForHandlersOnStop(false)), lagged_(LagBehindStops(lagging)) {}
  KernelThatDoesNotWait(const KernelThatDoesNotWait&) = delete;
  KernelThatDoesNotWait& operator=(const KernelThatDoesNotWait&) = delete;
  ~KernelThatDoesNotWait() {
    LagBehindStops(lagged_);
    WaitForHandlersOnStop(waited_);
  }

 private:
  bool waited_;
  bool lagged_;
};
inline constexpr const char* kKernelModeVariable = "QUIB_SIM_KERNEL";
inline constexpr std::string_view kKernelDoesNotWait = "does-not-wait";

// Forgets the calls so far, and keeps every later one, failed ones included. Until this is called
// none is kept, so a long run stays the same size.
QUIB_EXPORT void StartRecording();
// Answers the calls kept since StartRecording, and keeps no more.
QUIB_EXPORT std::vector<Call> StopRecording();

}  // namespace quib::sim::tramex
