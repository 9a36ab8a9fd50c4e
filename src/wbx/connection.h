// Opening a card server, and keeping every request in the form of the level it is open at.
//
// The level belongs to the connection, which all threads and all owners of a tWBXParams share. So
// it is remembered here for each server, and a handshake and the requests to that server exclude
// each other: requests run side by side, a handshake waits for those under way, and new ones wait
// for it. No lock is held between calls, and the kernel's event thread needs none of them.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "wbx/params.h"
#include "wbx/remote_call.h"

namespace quib {

// StartWBX follows StartTramex and the localisation. No request may be under way at StopWBX.
void StartWBX();
void StopWBX() noexcept;

// Makes the handshake and fills in `params`. On failure it raises and `params` is unchanged: 3811
// for a server of another kind, 3812 for one that is too old, 3813 or 3814 when the level is
// refused, eRPCRunCdeclException for a failed call.
void WBXInit(std::string_view server, tWBXParams& params);

// Chooses the level from what `params` says the server offers, tells the server, and answers it.
int32_t RequestProtocol(std::string_view server, const tWBXParams& params);

// A card server, open at a level that no thread changes while this lives. Make one for each
// request, and build the request from level(). A thread holds one at a time.
class [[nodiscard]] OpenServer {
 public:
  // Makes the handshake first when the connection is gone, or when the last handshake did not
  // finish or was made for another client name or text encoding. Brings `params` up to date. Both
  // arguments must outlive the object.
  OpenServer(std::string_view server, tWBXParams& params);

  int32_t level() const { return params_.ProtocolRequested; }
  // The handshake under which the server is open. Two requests with the same one went over one
  // connection, with no handshake between them.
  uint64_t agreement() const { return agreement_; }
  const tWBXParams& params() const { return params_; }
  // Whether the connection that it was opened on still stands. While it does, no handshake can
  // come before this lets go, so what it sends next goes at the same level and agreement.
  bool Stands() const;

  // As CallFunction and CallCommand of wbx/transport.h.
  tVarRecDinamicArray Call(std::string_view function, const TArrayOfConst& arguments,
                           bool raise_on_error) const;
  std::string Send(uint8_t command, std::string_view block) const;

  // Sends a command and answers what follows the answer code. Raises 3813 for a code other than 0,
  // and 3814 with the command's name for an empty answer.
  std::string Ask(uint8_t command, std::string_view block, std::string_view name) const;

 private:
  std::string_view server_;
  const tWBXParams& params_;
  uint64_t agreement_ = 0;
  std::shared_lock<std::shared_mutex> level_kept_;
};

// Whether a call is a part of opening a server, and so must not open it again.
bool IsInitFunctions(std::string_view function, const TArrayOfConst& arguments);

// These two take a request that the caller has already built for the level in `params`. If the
// server turns out to be open at another, they raise with nothing sent and `params` up to date.
tVarRecDinamicArray RunWBXRPC(std::string_view server, tWBXParams& params,
                              std::string_view function, const TArrayOfConst& arguments,
                              bool raise_on_error);
// Answers the whole answer, its code included. A code other than 0, or none, is reported.
std::string RunWBXAnyOperation(std::string_view server, tWBXParams& params, uint8_t command,
                               std::string_view block, std::string_view name, bool raise_error);

}  // namespace quib
