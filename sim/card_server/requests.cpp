// How the card server answers its client.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "runtime/exceptions.h"
#include "sim/card_server/card_server.h"
#include "sim/card_server/lzw.h"
#include "sim/card_server/wire.h"

namespace quib::sim {
namespace {

using tramex::Call;
using tramex::Value;
using tramex::Values;
using wire::Command;
using wire::Demand;

constexpr std::string_view kAnyOperation = "WBXAnyOperation";
constexpr int64_t kServiceCard = 0;

// The last argument of every function is the client's name.
constexpr VarRecKind kClientName = VarRecKind::kShortString;

// Compares the number of arguments as well as their kinds. Callers rely on it before they take an
// argument's content without a check.
void DemandArguments(const Call& call, std::initializer_list<VarRecKind> kinds) {
  Demand(std::equal(kinds.begin(), kinds.end(), call.arguments.begin(), call.arguments.end(),
                    [](VarRecKind kind, const Value& value) { return value.kind == kind; }),
         "the arguments are those of the function");
}

// DemandArguments must have found an integer at `index`, since the content is dereferenced
// unchecked.
int32_t IntegerArgument(const Call& call, size_t index) {
  return *call.arguments[index].content.Get<int32_t>();
}

// WBXAnyOperation carries its code inside a text; the other functions give it as an integer
// result.
Values CodeAlone(const Call& call, uint8_t code) {
  if (call.function == kAnyOperation) return {Value::Text(wire::CodeAnswer(code))};
  return {Value::Integer(code)};
}

// Names the request in a line of the violations. It may run for a call whose arguments were
// refused, hence the checks for none, for no text and for an empty one. A request that begins with
// the byte 7 gives "command 7".
std::string NameOf(const Call& call) {
  const std::string* request = call.arguments.empty() ? nullptr : call.arguments[0].text();
  if (call.function != kAnyOperation || request == nullptr || request->empty()) {
    return call.function;
  }
  return "command " + std::to_string(static_cast<uint8_t>(request->front()));
}

}  // namespace

// The handler is not called, so Serve never sees the request: no level, card or ledger entry
// changes, and the connection is not noted either.
Fault CardServer::AnswerCode(uint8_t code) {
  return {"the answer code is " + std::to_string(code),
          [code](const Call& call, const tramex::Handler&) {
            return tramex::Reply{.results = CodeAlone(call, code)};
          }};
}

// Holds the lock for the whole call; the private methods below count on that and take none. Broken
// requests become answers here, while other exceptions, such as those of the service, pass through
// to the caller.
tramex::Reply CardServer::Serve(const Call& call) {
  const std::lock_guard lock(mutex_);
  // A call may be overtaken on its way, by a drop and a call on the next connection.
  if (call.connection < connection_) return {.failure = tramex::Failure::ConnectionLost()};
  // A higher number means a new connection, which has to set its level again. After a call on
  // connection 3, the level is 0 until set, and a late call on 2 is answered as lost.
  if (std::exchange(connection_, call.connection) != call.connection) level_ = 0;

  // The line is written with the level in force when the request was refused, which is 0 if none
  // was set.
  const auto refuse = [&](uint8_t code, const std::string& why) {
    violations_.push_back(NameOf(call) + " at level " + std::to_string(level_) + ": " + why);
    return tramex::Reply{.results = CodeAlone(call, code)};
  };
  try {
    return {.results = RunFunction(call)};
  } catch (const wire::Violation& violation) {
    return refuse(violation.answer_code(), violation.Message());
  } catch (const ReadError&) {
    return refuse(wire::kBadForm, "the request ends too soon");
  }
}

Values CardServer::RunFunction(const Call& call) {
  if (call.function == kAnyOperation) {
    DemandArguments(call, {VarRecKind::kManagedString, kClientName});
    Values results;
    results.push_back(Value::Text(RunCommand(ByteReader(*call.arguments[0].text()))));
    return results;
  }
  if (call.function == "WBXGetMaxProtocol") {
    DemandArguments(call, {kClientName});
    return Handshake();
  }
  if (call.function == "WBXSetProtocol") {
    DemandArguments(call, {VarRecKind::kInteger, VarRecKind::kInteger, kClientName});
    // Old kernels set the level with this function and new ones with Command::kSetLevel; each way
    // is refused to the other.
    Demand(offer_.kernel_version < wire::kNewKernel, "the kernel is old", wire::kUnknownCommand);
    Demand(IntegerArgument(call, 1) == 1, "1 follows the level");
    SetLevel(IntegerArgument(call, 0));
    return CodeAlone(call, wire::kOk);
  }
  return RunOldCardFunction(call);
}

// The results are told apart by position, so UTF-8 can only follow the kernel version. Version 1
// leaves out both, even if `utf8` is set. The default offer gives the identity, 31 and 14.
Values CardServer::Handshake() const {
  Values results{Value::Integer(wire::kServerIdentity), Value::Integer(offer_.level)};
  if (offer_.kernel_version == 1) return results;
  results.push_back(Value::Integer(offer_.kernel_version));
  if (offer_.utf8) results.push_back(Value::Integer(1));
  return results;
}

Values CardServer::RunOldCardFunction(const Call& call) {
  const bool wants_image = call.function == "WBXGetImage";
  // Comes before the check of the level, so that an unknown function gets the same code on a
  // connection without one.
  Demand(wants_image || call.function == "WBXGetMsg", "the function exists", wire::kUnknownCommand);
  DemandLevel(wire::kLowestLevel);
  Demand(level_ < wire::kWideCodesLevel, "the level has the function", wire::kUnknownCommand);
  DemandArguments(call, {VarRecKind::kInteger, kClientName});

  // Going through uint32_t keeps the upper half of the codes positive: the argument -1 means card
  // 4294967295.
  const int64_t card_code = static_cast<uint32_t>(IntegerArgument(call, 0));
  // Stays unset only if the card is not found; an empty message or image is still answered with
  // kOk.
  std::optional<std::string> text;
  if (wants_image) {
    text = ImageAsSent(card_code);
  } else if (const Card* card = FindCard(card_code)) {
    text = card->screen_message;
  }
  if (!text) return CodeAlone(call, wire::kNotFound);
  return {Value::Integer(wire::kOk), Value::Text(std::move(*text))};
}

std::string CardServer::RunCommand(ByteReader request) {
  const auto command = request.Read<Command>();
  // Setting the level is the one command allowed before there is a level.
  if (command != Command::kSetLevel) DemandLevel(wire::kLowestLevel);
  switch (command) {
    case Command::kSetLevel: {
      Demand(offer_.kernel_version >= wire::kNewKernel, "the kernel is new", wire::kUnknownCommand);
      const wire::LevelRequest asked = wire::ReadLevelRequest(request);
      // Asking for UTF-8 without an offer is refused before SetLevel, so the old level stays.
      Demand(offer_.utf8 || !asked.utf8, "UTF-8 was offered", wire::kBadLevel);
      SetLevel(asked.level);
      return wire::CodeAnswer(wire::kOk);
    }
    case Command::kCard: return AnswerCardQuery(wire::ReadCardQuery(request, level_));
    case Command::kMessage:
      DemandLevel(wire::kWideCodesLevel);
      return AnswerMessage(wire::ReadMessageRequest(request), &Card::screen_message);
    case Command::kSecondMessage:
      DemandLevel(wire::kStatusesLevel);
      return AnswerMessage(wire::ReadMessageRequest(request), &Card::print_message);
    case Command::kImage:
      DemandLevel(wire::kWideCodesLevel);
      return AnswerImage(wire::ReadImageRequest(request, level_));
    case Command::kDiscountLevel:
      return AnswerDiscountLevel(wire::ReadDiscountLevelRequest(request));
    case Command::kReceipt: TakeReceipt(request); return wire::CodeAnswer(wire::kOk);
    // From level 29 too, as rollbacks come in this form.
    case Command::kPacket: return TakePacket(wire::ReadPacket(request, level_));
    case Command::kCountedPacket:
      DemandLevel(wire::kCountedPacketsLevel);
      return TakePacket(wire::ReadCountedPacket(request, level_));
  }
  // Reached by a command value that matches none of the cases.
  throw wire::Violation(wire::kUnknownCommand, "there is no such command");
}

void CardServer::SetLevel(int level) {
  // An old kernel stops one level short of kUtf8Level, even if the offer names a higher one.
  const int highest = wire::kUtf8Level - (offer_.kernel_version < wire::kNewKernel ? 1 : 0);
  Demand(level >= wire::kLowestLevel && level <= std::min(offer_.level, highest),
         "the level is on offer", wire::kBadLevel);
  Demand(level < 24 || level > 28, "the levels 24 to 28 are never used", wire::kBadLevel);
  // Assigned only after all checks, so a refused request leaves the former level in force.
  level_ = level;
}

// A missing level and one that is too low get different codes, so the order of the two checks
// matters.
void CardServer::DemandLevel(int lowest) const {
  Demand(level_ != 0, "a level was set on this connection", wire::kBadLevel);
  Demand(level_ >= lowest, "the level has the command", wire::kUnknownCommand);
}

const Card* CardServer::FindCard(int64_t code) const {
  const auto found = cards_.find(code);
  return found == cards_.end() ? nullptr : &found->second;
}

// Gives nothing only for an unknown card. Card 0 is never looked up among the cards: its image is
// the service's latest answer or the prepared one.
std::optional<std::string> CardServer::ImageAsSent(int64_t card_code) {
  const bool packs = level_ < wire::kCountedPacketsLevel;
  if (card_code == kServiceCard) {
    // Packed on the first request that needs it and kept until the answer changes; the images of
    // other cards are packed anew each time.
    if (packs && !packed_answer_) packed_answer_ = lzw::Pack(answer_);
    return packs ? *packed_answer_ : answer_;
  }
  const Card* card = FindCard(card_code);
  if (card == nullptr) return std::nullopt;
  return packs ? lzw::Pack(card->image) : card->image;
}

std::string CardServer::AnswerCardQuery(CardQuery query) {
  const Card* card = FindCard(query.card_code);
  // Noted even if the card is unknown, so a test can read a query that was answered with
  // kNotFound.
  last_query_ = std::move(query);
  return card != nullptr ? wire::CardAnswer(*card, level_) : wire::CodeAnswer(wire::kNotFound);
}

// `message` selects which of the card's texts to send, so both message commands share this lookup.
std::string CardServer::AnswerMessage(int64_t card_code, std::string Card::*message) const {
  const Card* card = FindCard(card_code);
  return card != nullptr ? wire::MessageAnswer(card->*message) : wire::CodeAnswer(wire::kNotFound);
}

std::string CardServer::AnswerImage(int64_t card_code) {
  const std::optional<std::string> image = ImageAsSent(card_code);
  return image ? wire::ImageAnswer(*image) : wire::CodeAnswer(wire::kNotFound);
}

std::string CardServer::AnswerDiscountLevel(int32_t account) const {
  const auto found = discount_levels_.find(account);
  if (found == discount_levels_.end()) return wire::CodeAnswer(wire::kNotFound);
  return wire::DiscountLevelAnswer(found->second);
}

void CardServer::TakeReceipt(ByteReader request) {
  // Leaves before the document is read: it is answered with kOk whatever its form, and LastReceipt
  // does not change.
  if (answer_is_prepared_) return;
  last_receipt_ = wire::ReadReceipt(request, level_);
  if (!service_) return;
  // If the service throws, the receipt is already noted, but the former answer and its packed copy
  // both stay.
  answer_ = service_(last_receipt_);
  packed_answer_.reset();
}

std::string CardServer::TakePacket(const std::vector<LedgerEntry>& packet) {
  // The verdict is spent on this packet even if it is refused. A packet that cannot be read fails
  // before this method is entered and leaves the verdict for the next one.
  const PacketVerdict verdict = std::exchange(next_verdict_, {});
  const std::vector<uint8_t> statuses = Judge(packet, verdict);
  std::string answer = wire::CodeAnswer(verdict.code);

  // With the statuses 0, 5, 0 and the code 0, the lower levels answer 5 and return before anything
  // is posted. From kStatusesLevel on, all three statuses follow the code, and the first and third
  // transactions are posted.
  if (level_ < wire::kStatusesLevel) {
    if (verdict.code != wire::kOk) return answer;
    for (const uint8_t status : statuses) {
      if (status != wire::kOk) return wire::CodeAnswer(status);
    }
  } else {
    answer.append(statuses.begin(), statuses.end());
  }
  // Left out when the verdict's code stopped the server before the end of the packet.
  if (level_ >= wire::kCountedPacketsLevel && statuses.size() == packet.size()) {
    wire::AppendAdditionalInfo(answer, verdict.answer_type, verdict.additional_info);
  }
  // Runs over the statuses and not the packet, so transactions the server did not get to are not
  // posted.
  for (size_t i = 0; i < statuses.size(); ++i) {
    if (statuses[i] == wire::kOk) entries_.push_back(packet[i]);
  }
  return answer;
}

// One status for each transaction that the server gets to.
std::vector<uint8_t> CardServer::Judge(const std::vector<LedgerEntry>& packet,
                                       const PacketVerdict& verdict) const {
  std::vector<uint8_t> statuses = verdict.statuses;
  // Drops statuses beyond the end of the packet, which would otherwise index past it when posting.
  statuses.resize(std::min(statuses.size(), packet.size()));
  // The size of `statuses` is the index of the next transaction to judge. For three transactions
  // and the statuses {5}, the code 0 has the second and third judged here; with the code 9 the
  // result stays {5}.
  while (verdict.code == wire::kOk && statuses.size() < packet.size()) {
    statuses.push_back(status_of_ ? status_of_(packet[statuses.size()]) : wire::kOk);
  }
  return statuses;
}

}  // namespace quib::sim
