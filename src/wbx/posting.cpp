#include "wbx/posting.h"

#include <algorithm>
#include <optional>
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
  // Beyond the statuses of an answer with the code 0. The protocol counts them as posted, but they
  // are not known to be done, so they are never taken back.
  std::vector<tPacket::Entry> unanswered;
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

// The status of each of `count` transactions, in the packet's order. Without a status of its own a
// transaction shares the packet's refusal, if there is one, and otherwise has none. `answer` must
// not be empty.
std::vector<std::optional<uint8_t>> ReadStatuses(ByteReader& answer, size_t count) {
  const auto packet_code = answer.Read<uint8_t>();
  std::vector<std::optional<uint8_t>> statuses;
  for (size_t i = 0; i < count; ++i) {
    if (!answer.AtEnd()) {
      statuses.emplace_back(answer.Read<uint8_t>());
    } else if (packet_code != CErrOk) {
      statuses.emplace_back(packet_code);
    } else {
      statuses.emplace_back(std::nullopt);
    }
  }
  return statuses;
}

Outcome OutcomeOf(const std::vector<std::optional<uint8_t>>& statuses, const tPacket& packet) {
  Outcome outcome;
  for (size_t i = 0; i < statuses.size(); ++i) {
    const tPacket::Entry& entry = packet.entries()[i];
    if (!statuses[i]) {
      outcome.unanswered.push_back(entry);
      continue;
    }
    (*statuses[i] == CErrOk ? outcome.done : outcome.failed).push_back(entry);
    if (outcome.first_failure == CErrOk) outcome.first_failure = *statuses[i];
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

// For the operator, who has to find them on the card server. An error text belongs to one check,
// but a log line needs the check's number.
std::string Listing(const std::vector<tPacket::Entry>& entries, bool with_check) {
  std::string text;
  for (const tPacket::Entry& entry : entries) {
    const CardTransaction& transaction = entry.transaction;
    if (!text.empty()) text += "; ";
    text += Format("kind=%d, account=%d, Sum=%s",
                   {transaction.Kind, transaction.AccountIdent, SumText(transaction.Sum)});
    if (with_check) text += Format(", check=%d", {transaction.HXCheck});
  }
  return text;
}

// Logs at the error level. The report may not raise: what it tells of has happened.
void Report(tPERec& record, const std::vector<tPacket::Entry>& entries) {
  if (entries.empty()) return;
  OnTheSide([&] { ProcessError(record, {Listing(entries, true)}); });
}

tPacket RollbackOf(const std::vector<tPacket::Entry>& done) {
  tPacket rollback = StartTransactionPacket();
  std::for_each(done.rbegin(), done.rend(),
                [&](const tPacket::Entry& entry) { rollback.Add(Reversed(entry)); });
  return rollback;
}

// The connection may have dropped since the packet, so the server is opened anew. At every level a
// rollback is a CQATrans without a header. Answers the transactions of `done` that it did not take
// back, or may not have: all of them when it failed as a whole.
std::vector<tPacket::Entry> SendRollback(std::string_view server, tWBXParams& params,
                                         const std::vector<tPacket::Entry>& done,
                                         const tPacket& rollback) {
  std::vector<std::optional<uint8_t>> statuses;
  try {
    const OpenServer open(server, params);
    const std::string answer = open.Send(CQATrans, rollback.Transactions(open.level()));
    if (answer.empty()) return done;
    if (open.level() < kLevelStatuses) {
      return AnswerCode(answer) == CErrOk ? std::vector<tPacket::Entry>() : done;
    }
    ByteReader reader(answer);
    statuses = ReadStatuses(reader, rollback.TransCount());
  } catch (...) {
    return done;
  }

  Report(err3819, OutcomeOf(statuses, rollback).unanswered);
  std::vector<tPacket::Entry> still_posted;
  // The rollback holds `done` backwards.
  for (size_t i = statuses.size(); i-- > 0;) {
    if (statuses[i] && *statuses[i] != CErrOk) still_posted.push_back(done[done.size() - 1 - i]);
  }
  return still_posted;
}

// A line of a refusal's text that names transactions, after a line break.
std::string ListingLine(std::string_view pattern, const std::vector<tPacket::Entry>& entries) {
  if (entries.empty()) return {};
  return std::string(kCrLf) + Format(Translate(pattern), {Listing(entries, false)});
}

// `level` is the one at which the packet was answered: a status's meaning depends on it. The
// failure keeps its code, and the text names what may stay posted, so that nobody closes the check
// again over it: what a rollback that failed as well left posted, and then the transactions that
// got no status, which were not taken back. The error library keeps 255 characters of a text, so
// what surely stays posted comes first.
void RaiseFailure(const tWBXParams& params, int32_t level, const Outcome& outcome,
                  const std::vector<tPacket::Entry>& still_posted) {
  const uint8_t external_failure = level >= kLevelExtended ? 12 : 1;
  const bool is_external = outcome.first_failure == external_failure;
  const std::string text = Listing(outcome.failed, false);
  if (!is_external && still_posted.empty() && outcome.unanswered.empty()) {
    WBXServerError(params.IntfName, outcome.first_failure, text, true);  // It raises.
  }
  std::string message =
      is_external ? std::string(kCrLf) +
                        Format(Translate("External transaction execution error (%s)"), {text})
                  : TranslatedText(outcome.first_failure);
  message += ListingLine("The rollback did not go through. Still posted: %s", still_posted);
  message +=
      ListingLine("The card server gave no status. It may have posted: %s", outcome.unanswered);
  RaiseError(err3813, {params.IntfName, message, outcome.first_failure});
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
  const Outcome outcome = OutcomeOf(ReadStatuses(reader, packet.TransCount()), packet);
  const std::optional<uint16_t> answer_type =
      level >= kLevelExtended ? ReadAnswerTypeAndInfo(reader, out_add_info) : std::nullopt;
  Report(err3819, outcome.unanswered);
  if (!outcome.failed.empty()) {
    std::vector<tPacket::Entry> still_posted;
    if (!outcome.done.empty()) {
      packet = RollbackOf(outcome.done);
      still_posted = SendRollback(server, params, outcome.done, packet);
      Report(err3820, still_posted);
    }
    RaiseFailure(params, level, outcome, still_posted);
  }
  return answer_type;
}

}  // namespace quib
