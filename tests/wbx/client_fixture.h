// What the tests of the card server's client share.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "sim/tramex/control.h"
#include "tests/support/support.h"
#include "wbx/params.h"

namespace quib::test {

using sim::tramex::Reply;
using sim::tramex::Value;
using sim::tramex::Values;

inline constexpr const char* kServer = "WBX";

// Starts the client and all that it stands on, and records the error library's reports.
class ClientTest : public testing::Test {
 protected:
  ClientTest();
  ~ClientTest() override;

  // The texts of the reports with this code so far; then it records anew.
  static std::vector<std::string> Reported(int32_t code);

  tWBXParams params_{.timeout = 5000,
                     .IntfName = ShortString<41>("Cards"),
                     .InstanceName = ShortString<41>("till")};
};

// A server that knows nothing of the protocol: it gives the replies it is told to, in order, so
// that a test can spell out both sides of an exchange.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::string name = kServer);

  void WillReply(Reply reply) { replies_.push_back(std::move(reply)); }
  void WillReturn(Values results) { WillReply({.results = std::move(results)}); }
  // To a command.
  void WillAnswer(std::string_view listing) { WillReturn({Value::Text(Hex(listing))}); }
  void WillOpenAt(int32_t level);
  // Makes the handshake, and forgets its calls.
  void Open(tWBXParams& params, int32_t level);

  // The calls since the last time, each as "Function(1, 'short string', 0A 0B)".
  std::vector<std::string> TakeCalls() { return std::exchange(calls_, {}); }

 private:
  Reply Serve(const sim::tramex::Call& call);

  std::deque<Reply> replies_;
  std::vector<std::string> calls_;
  sim::tramex::Server listener_;
};

// How TakeCalls shows the command with these bytes.
std::string Command(std::string_view listing);

// `count` zero bytes, as a part of a listing.
std::string Zeros(size_t count);

}  // namespace quib::test
