// Feeds arbitrary answers to every request of the card server's client, the handshake included.
//
// The input is the level to open at, the request to make, and then the server's replies. Each is a
// byte of flags and up to seven results; each result a kind and a 32-bit number, or a 16-bit length
// and that many bytes.
#include <array>

#include "foundation/error_context.h"
#include "foundation/tasks.h"
#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "sim/tasker32/control.h"
#include "sim/tramex/control.h"
#include "streaming/streaming.h"
#include "wbx/card_data.h"
#include "wbx/card_query.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/kernel_binding.h"
#include "wbx/posting.h"

namespace quib {
namespace {

using sim::tramex::Reply;
using sim::tramex::Value;

constexpr const char* kServer = "WBX";
constexpr std::array kLevels{16, 20, 21, 22, 23, 29, 30, 31};

enum ReplyFlags : uint8_t { kResultCount = 7, kFails = 8, kRaises = 16, kDrops = 32 };

Value ReadResult(ByteReader& input) {
  const auto text = [&] { return std::string(input.ReadAtMost(input.ReadPadded<uint16_t>())); };
  switch (input.ReadPadded<uint8_t>() % 5) {
    case 0: return Value::Text(text());
    case 1: return Value::Integer(input.ReadPadded<int32_t>());
    case 2: return Value::ShortText(text().substr(0, 255));
    case 3: return Value::Boxed(input.ReadPadded<int32_t>());
    default: return Value::Int64(int64_t{input.ReadPadded<int32_t>()} * 2);
  }
}

Reply ReadReply(ByteReader& input) {
  const auto flags = input.ReadPadded<uint8_t>();
  Reply reply{.raises = (flags & kRaises) != 0, .drops_connection = (flags & kDrops) != 0};
  if ((flags & kFails) != 0) reply.failure = sim::tramex::Failure::OfServer(500, "fault", "object");
  for (int i = 0; i < (flags & kResultCount); ++i) reply.results.push_back(ReadResult(input));
  return reply;
}

void PostPacket(tWBXParams& params, TStream& info) {
  tPacket packet = StartTransactionPacket();
  WBXTransaction(packet, {.AccountIdent = 1, .Kind = CTCSum, .Sum = -150});
  WBXTransaction(packet, {.AccountIdent = 2, .Kind = CTBonus, .Sum = 5});
  WBXVat(packet, {.AccountIdent = 3, .Kind = CTPay, .Sum = 1000}, {{{.Sum = 180, .Prc = 18}}});
  const uint16_t number = packet.number();
  SendTransactionPacket(kServer, params, packet, &info);
  Require(packet.number() == number, "a packet that was rolled back is no success");
}

void MakeRequest(uint8_t request, tWBXParams& params) {
  tWBXCardInfo card;
  TMemoryStream info;
  std::vector<std::string> lines;
  switch (request % 9) {
    case 0: WBXInit(kServer, params); break;
    case 1: WBXOneCard(kServer, params, 1001, 1, card, 1); break;
    case 2:
      if (params.ProtocolRequested < kLevelExtended) break;
      WBXNewOneCard(kServer, params, 1001, 1, card, "info", 1, &info, 1);
      break;
    case 3: WBXGetMsg(kServer, params, 1001, false); break;
    case 4: WBXGetMsg(kServer, params, 1001, true); break;
    case 5: WBXGetImage(kServer, params, 1001); break;
    case 6: static_cast<void>(SendReceiptXML(kServer, params, "<Rows/>", 1001)); break;
    case 7: WBXGetDiscLevelInfo(kServer, params, 77, lines); break;
    default: PostPacket(params, info);
  }
}

void Play(ByteReader input) {
  const int32_t level = kLevels[input.ReadPadded<uint8_t>() % kLevels.size()];
  const auto request = input.ReadPadded<uint8_t>();
  bool is_open = false;
  const sim::tramex::Server server(kServer, [&](const sim::tramex::Call& call) {
    if (is_open) return ReadReply(input);
    if (call.function != "WBXGetMaxProtocol") return Reply{.results = {Value::Text({'\0'})}};
    return Reply{.results = {Value::Integer(CServId), Value::Integer(level), Value::Integer(14)}};
  });
  tWBXParams params;
  WBXInit(kServer, params);
  is_open = true;
  params.UTF8Support = request % 9 == 0;

  try {
    MakeRequest(request, params);
  } catch (const AssertionError&) {
    throw;
  } catch (const Exception&) {
    // Any other error of the module's is a sound answer to nonsense.
  }
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quib::StartErrors();
  quib::StartStreaming();
  quib::StartTasks();
  quib::StartTramex();
  quib::StartWBX();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // On a trusted thread the calls start no tasks, which would take most of the time.
  quib::sim::tasker32::RunOnTrustedThread([&] {
    quib::Play(quib::ByteReader({reinterpret_cast<const char*>(data), size}));
  });
  return 0;
}
