#include "wbx/connection.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/no_destructor.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "wbx/codes.h"
#include "wbx/handshake.h"
#include "wbx/server_errors.h"
#include "wbx/tramex.h"
#include "wbx/transport.h"

namespace quib {
namespace {

using Negotiation = tWBXParams (*)(std::string_view server, tWBXParams params);

// The process's connection to one card server.
class Connection {
 public:
  tWBXParams Negotiate(Negotiation negotiation, std::string_view server, const tWBXParams& params) {
    const std::lock_guard lock(door_);
    return NegotiateAlone(negotiation, server, params);
  }

  // Brings `params` up to date, by a handshake if need be. The level stays while the lock is held,
  // and so does `agreement`, the number of the handshake that set it.
  std::shared_lock<std::shared_mutex> Open(std::string_view server, tWBXParams& params,
                                           uint64_t& agreement) {
    const std::lock_guard lock(door_);
    if (tramex::IsConnected(server) && agreed_ && SameClient(*agreed_, params)) {
      params.MaxServerProtocol = agreed_->MaxServerProtocol;
      params.ProtocolRequested = agreed_->ProtocolRequested;
      params.Wbx_trmxVersion = agreed_->Wbx_trmxVersion;
    } else {
      params = NegotiateAlone(Handshake, server, params);
    }
    agreement = handshakes_;
    return std::shared_lock(requests_);
  }

 private:
  static bool SameClient(const tWBXParams& a, const tWBXParams& b) {
    return a.InstanceName.view() == b.InstanceName.view() && a.UTF8Support == b.UTF8Support;
  }

  tWBXParams NegotiateAlone(Negotiation negotiation, std::string_view server,
                            const tWBXParams& params) {
    const std::lock_guard alone(requests_);
    // A handshake that breaks off leaves a connection that stands, at a level nobody knows.
    agreed_.reset();
    ++handshakes_;
    return agreed_.emplace(negotiation(server, params));
  }

  // Guards `agreed_`, and is held to take `requests_`: a stream of requests cannot keep a handshake
  // waiting, and of the threads that find the connection gone only the first makes one.
  std::mutex door_;
  std::shared_mutex requests_;
  std::optional<tWBXParams> agreed_;
  uint64_t handshakes_ = 0;  // Guarded like `agreed_`.
};

struct Connections {
  std::mutex mutex;
  std::map<std::string, Connection, TextLess> by_server;
};

Connections& AllConnections() {
  static NoDestructor<Connections> connections;
  return *connections;
}

// Stays valid until StopWBX.
Connection& ConnectionTo(std::string_view server) {
  Connections& all = AllConnections();
  const std::lock_guard lock(all.mutex);
  return all.by_server[std::string(server)];
}

bool IsInitCommand(uint8_t command) { return command == CQIdent || command == CQSetProt; }

// Runs `send`, whose request was built for the level that `params` names now.
template <class Send>
auto SendAtPresentLevel(std::string_view server, tWBXParams& params, Send send) {
  const int32_t built_for = params.ProtocolRequested;
  const OpenServer open(server, params);
  if (open.level() != built_for) {
    throw tInterfacedException(
        Format("WBX: protocol changed from %d to %d, the request was not sent",
               {built_for, open.level()}));
  }
  return send();
}

}  // namespace

void StartWBX() { ExceptError({kIllegalServerIdent, kServerProtocolTooLow}); }

void StopWBX() noexcept { AllConnections().by_server.clear(); }

void WBXInit(std::string_view server, tWBXParams& params) {
  params = ConnectionTo(server).Negotiate(Handshake, server, params);
}

int32_t RequestProtocol(std::string_view server, const tWBXParams& params) {
  return ConnectionTo(server).Negotiate(SetLevel, server, params).ProtocolRequested;
}

OpenServer::OpenServer(std::string_view server, tWBXParams& params)
    : server_(server),
      params_(params),
      level_kept_(ConnectionTo(server).Open(server, params, agreement_)) {}

bool OpenServer::Stands() const { return tramex::IsConnected(server_); }

tVarRecDinamicArray OpenServer::Call(std::string_view function, const TArrayOfConst& arguments,
                                     bool raise_on_error) const {
  return CallFunction(server_, params_, function, arguments, raise_on_error);
}

std::string OpenServer::Send(uint8_t command, std::string_view block) const {
  return CallCommand(server_, params_, command, block);
}

std::string OpenServer::Ask(uint8_t command, std::string_view block, std::string_view name) const {
  std::string answer = Send(command, block);
  CheckAnswer(params_, answer, name, true);
  answer.erase(0, 1);
  return answer;
}

bool IsInitFunctions(std::string_view function, const TArrayOfConst& arguments) {
  if (SameText(function, kSetProtocolFunction)) return true;
  // A command call without its block opens nothing; it is refused when it is sent.
  return SameText(function, kCommandFunction) && !arguments.empty() &&
         IsInitCommand(ByteReader(GetString(arguments[0])).ReadPadded<uint8_t>());
}

tVarRecDinamicArray RunWBXRPC(std::string_view server, tWBXParams& params,
                              std::string_view function, const TArrayOfConst& arguments,
                              bool raise_on_error) {
  const auto send = [&] {
    return CallFunction(server, params, function, arguments, raise_on_error);
  };
  return IsInitFunctions(function, arguments) ? send() : SendAtPresentLevel(server, params, send);
}

std::string RunWBXAnyOperation(std::string_view server, tWBXParams& params, uint8_t command,
                               std::string_view block, std::string_view name, bool raise_error) {
  const auto send = [&] { return CallCommand(server, params, command, block); };
  std::string answer = IsInitCommand(command) ? send() : SendAtPresentLevel(server, params, send);
  CheckAnswer(params, answer, name, raise_error);
  return answer;
}

}  // namespace quib
