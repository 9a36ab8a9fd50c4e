#include "wbx/posting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/localize.h"
#include "foundation/lzw.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/server_errors.h"
#include "wbx/transport.h"

namespace quib {
namespace {

constexpr std::string_view kRequestName = "CQATrans";

// What became of a packet's transactions, each list in the packet's order.
struct Outcome {
  std::vector<tPacket::Entry> done;
  std::vector<tPacket::Entry> failed;
  uint8_t first_failure = CErrOk;
};

// Once the server has acted on a packet, only the statuses may decide what happens next. A failure
// on the side must neither keep a rollback from being sent nor make a posted packet look refused.
template <class Step>
void OnTheSide(Step step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

std::string Post(const OpenServer& server, const tPacket& packet) {
  const int32_t level = server.level();
  return level >= kLevelExtended ? server.Send(CQATransEx, packet.WithHeader(level))
                                 : server.Send(CQATrans, packet.Transactions(level));
}

Outcome ReadStatuses(ByteReader& answer, const tPacket& packet) {
  Outcome outcome;
  const auto packet_code = answer.Read<uint8_t>();
  for (const tPacket::Entry& entry : packet.entries()) {
    // Without a status a transaction shares the packet's refusal, if there is one. Otherwise it
    // has not failed, but neither is it known to be done, so it is never taken back.
    if (answer.AtEnd() && packet_code == CErrOk) break;
    const uint8_t status = answer.AtEnd() ? packet_code : answer.Read<uint8_t>();
    (status == CErrOk ? outcome.done : outcome.failed).push_back(entry);
    if (outcome.first_failure == CErrOk) outcome.first_failure = status;
  }
  return outcome;
}

std::optional<uint16_t> ReadAnswerTypeAndInfo(ByteReader& answer, TStream* out_add_info) {
  if (answer.Remaining() < sizeof(uint16_t)) return std::nullopt;
  const auto answer_type = answer.Read<uint16_t>();
  if (out_add_info != nullptr) {
    const std::string_view packed = answer.ReadAtMost(answer.ReadPadded<uint16_t>());
    OnTheSide([&] { out_add_info->WriteBytes(UnPack(packed).bytes); });
  }
  return answer_type;
}

tPacket RollbackOf(const std::vector<tPacket::Entry>& done) {
  tPacket rollback = StartTransactionPacket();
  std::for_each(done.rbegin(), done.rend(),
                [&](const tPacket::Entry& entry) { rollback.Add(Reversed(entry)); });
  return rollback;
}

// The connection may have dropped since the packet, so the server is opened anew. At every level a
// rollback is a CQATrans without a header.
void SendRollback(std::string_view server, tWBXParams& params, const tPacket& rollback) {
  const OpenServer open(server, params);
  open.Ask(CQATrans, rollback.Transactions(open.level()), "CQATrans rollback");
}

std::string FailureText(const std::vector<tPacket::Entry>& failed) {
  std::string text;
  for (const tPacket::Entry& entry : failed) {
    const CardTransaction& transaction = entry.transaction;
    if (!text.empty()) text += "; ";
    text += Format("kind=%d, account=%d, Sum=%s",
                   {transaction.Kind, transaction.AccountIdent, SumText(transaction.Sum)});
  }
  return text;
}

// `level` is the one at which the packet was answered: a status's meaning depends on it.
void RaiseFailure(const tWBXParams& params, int32_t level, const Outcome& outcome) {
  const uint8_t external_failure = level >= kLevelExtended ? 12 : 1;
  const std::string text = FailureText(outcome.failed);
  if (outcome.first_failure == external_failure) {
    const std::string pattern = Translate("External transaction execution error (%s)");
    RaiseError(err3813, {params.IntfName, std::string(kCrLf) + Format(pattern, {text}),
                         outcome.first_failure});
  } else {
    WBXServerError(params.IntfName, outcome.first_failure, text, true);
  }
}

}  // namespace

std::optional<uint16_t> SendTransactionPacket(std::string_view server, tWBXParams& params,
                                              tPacket& packet, TStream* out_add_info) {
  if (!SomethingInPacketToSend(packet)) return std::nullopt;

  const std::string answer = Post(OpenServer(server, params), packet);
  const int32_t level = params.ProtocolRequested;
  if (level < kLevelStatuses || answer.empty()) {
    CheckAnswer(params, answer, kRequestName, true);
    return std::nullopt;
  }
  OnTheSide([&] { CheckAnswer(params, answer, kRequestName, false); });

  ByteReader reader(answer);
  const Outcome outcome = ReadStatuses(reader, packet);
  const std::optional<uint16_t> answer_type =
      level >= kLevelExtended ? ReadAnswerTypeAndInfo(reader, out_add_info) : std::nullopt;
  if (!outcome.failed.empty()) {
    if (!outcome.done.empty()) {
      packet = RollbackOf(outcome.done);
      OnTheSide([&] { SendRollback(server, params, packet); });
    }
    RaiseFailure(params, level, outcome);
  }
  return answer_type;
}

}  // namespace quib
