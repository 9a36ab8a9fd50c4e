// A stand-in for the network kernel: the servers, their connections and the calls to them.
#include <map>
#include <mutex>

#include "platform/no_destructor.h"
#include "platform/system.h"
#include "runtime/checked.h"
#include "runtime/text.h"
#include "sim/tramex/control.h"
#include "sim/tramex/events.h"
#include "sim/tramex/failures.h"
#include "sim/tramex/marshalling.h"

namespace quib::sim::tramex {
namespace {

// The handler is borrowed: a peer neither copies nor frees it, so whoever adds the name must keep
// the handler alive until the name is removed and no call is still using it.
struct Peer {
  const Handler* handler;
  uint64_t connection = 0;  // 0 while none stands.
};

struct Network {
  std::mutex mutex;
  std::map<std::string, Peer, TextLess> peers;
  // Raised before it is handed out, so the first connection is 1 and 0 stays free to mean none. A
  // server that is dropped and called again gets a new number.
  uint64_t connections_made = 0;
  // An empty list and no list differ: with a list present calls are kept, without one they are
  // not.
  std::optional<std::vector<Call>> recording;

  Peer* Find(std::string_view name) {
    const auto found = peers.find(name);
    return found == peers.end() ? nullptr : &found->second;
  }

  // Needs the network's mutex held. The exchange clears the number as it tests it, so a second
  // drop in a row posts no event.
  void Drop(std::string_view name) {
    Peer* peer = Find(name);
    if (peer != nullptr && std::exchange(peer->connection, 0) != 0) PostDisconnection(name);
  }
};

Network& TheNetwork() {
  static NoDestructor<Network> network;
  return *network;
}

// The mutex is not recursive, so `use` must not reach WithNetwork again, directly or through
// DropConnection. The result is returned by value.
template <class Use>
auto WithNetwork(Use use) {
  const std::lock_guard lock(TheNetwork().mutex);
  return use(TheNetwork());
}

// Fills in the call's connection. Null when nobody serves the name.
const Handler* Connect(Call& call) {
  return WithNetwork([&](Network& network) {
    Peer* peer = network.Find(call.server);
    if (peer != nullptr) {
      if (peer->connection == 0) peer->connection = ++network.connections_made;
      call.connection = peer->connection;
    }
    // Kept after the connection is filled in and before the handler runs, so the list also holds
    // calls that then fail, or whose server does not exist.
    if (network.recording) network.recording->push_back(call);
    return peer != nullptr ? peer->handler : nullptr;
  });
}

Reply Deliver(Call call) {
  const Handler* handler = Connect(call);
  if (handler == nullptr) {
    return {.failure = Failure{{kServerNotFoundCode}, "Server " + call.server + " not found"}};
  }
  Reply reply;
  try {
    // Connect has released the mutex by now, so a handler may itself make calls or drop
    // connections.
    CallForeign([&] { reply = (*handler)(call); });
  } catch (const ForeignException& exception) {
    reply.failure = Failure{{kKernelExceptionCode}, exception.Message()};
  }
  // Comes after the handler, and for failed replies too. If the handler has already dropped the
  // connection itself, this posts nothing more.
  if (reply.drops_connection) DropConnection(call.server);
  return reply;
}

bool Execute(InstanceHandle module, Call call, TVarRec** results) {
  // Looked up first, so that a module without a registration fails before any server is connected
  // or run.
  const ModuleCallbacks callbacks = CallbacksOf(module);
  const Reply reply = Deliver(std::move(call));
  if (!reply.failure) {
    WriteResults(callbacks, reply.results, results);
    return true;
  }
  // A failure takes one of two ways out: as an exception with the text alone, or as False with
  // codes, text and parameter left for the calling thread.
  if (reply.raises) throw Exception(reply.failure->text);
  ReportFailure(*reply.failure);
  return false;
}

}  // namespace

void internal::AddServer(std::string_view name, const Handler* guarded_handler) {
  Guard([&] {
    WithNetwork([&](Network& network) {
      Require(network.peers.emplace(name, Peer{guarded_handler}).second, "The name is free");
    });
  });
}

void internal::RemoveServer(std::string_view name) {
  WithNetwork([&](Network& network) {
    // Must come before the erase, since Drop finds the connection through the entry; the other way
    // round no disconnection would be posted.
    network.Drop(name);
    network.peers.erase(std::string(name));
  });
}

void DropConnection(std::string_view server) {
  WithNetwork([&](Network& network) { network.Drop(server); });
}

void StartRecording() {
  WithNetwork([](Network& network) { network.recording.emplace(); });
}

std::vector<Call> StopRecording() {
  return WithNetwork([](Network& network) {
    return std::exchange(network.recording, std::nullopt).value_or(std::vector<Call>());
  });
}

}  // namespace quib::sim::tramex

namespace quib::tramex::entry {

namespace kernel = sim::tramex;

Boolean QUIB_REGISTER RPCExecWArgsVarRec(InstanceHandle module, const uint8_t* server,
                                         const uint8_t* function, tFindReturn, uint32_t timeout_ms,
                                         TVarRec** results, int32_t high,
                                         const TVarRec* arguments) {
  return Guard([&] {
    // `high` is the index of the last argument, not a count: 2 gives three records and -1 gives
    // none. The names and arguments become values of the call's own before it is delivered.
    kernel::Call call{.server = std::string(ViewShortString(server)),
                      .function = std::string(ViewShortString(function)),
                      .arguments = kernel::ReadArguments({arguments, Narrow<size_t>(high + 1)}),
                      .timeout_ms = timeout_ms,
                      .thread = platform::CurrentThreadId()};
    return kernel::Execute(module, std::move(call), results);
  });
}

// False both for a name that nobody serves and for a server that has not been called since it was
// added or last dropped.
Boolean QUIB_REGISTER IsConnected(const uint8_t* server) {
  return kernel::WithNetwork([&](kernel::Network& network) {
    const kernel::Peer* peer = network.Find(ViewShortString(server));
    return peer != nullptr && peer->connection != 0;
  });
}

}  // namespace quib::tramex::entry
