#include "quib/card_server.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/no_destructor.h"
#include "runtime/checked.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "wbx/card_data.h"
#include "wbx/connection.h"
#include "wbx/tramex.h"

namespace quib {
namespace {

// The service's answer is read back as this card's image.
constexpr int64_t kAnswerCard = 0;

// A card server keeps one answer for the whole process, so sending a document and reading its
// answer back is one turn, whichever instance takes it.
struct Turns {
  std::mutex mutex;
  std::map<std::string, std::mutex, TextLess> by_server;
};

Turns& TheTurns() {
  static NoDestructor<Turns> turns;
  return *turns;
}

std::mutex& TurnAt(const std::string& server) {
  const std::lock_guard lock(TheTurns().mutex);
  return TheTurns().by_server[server];
}

}  // namespace

CardServer::CardServer(const Settings& settings, Negotiation& negotiation)
    : settings_(settings), negotiation_(negotiation), params_(negotiation.Last().WBXParams) {
  params_.timeout = settings.Timeout;
}

void CardServer::CheckInitialized() {
  const std::shared_ptr<TWBXServers> servers = WBXServersInitialized();
  if (const std::optional<TWBXServers::Stay> stay = servers->Find(name())) {
    const Negotiation::Outcome last = negotiation_.Last();
    if (!Connected()) {
      servers->RemoveServer(name());
    } else if (last.stay == stay) {
      params_ = last.WBXParams;
      return;
    }
  }
  // Listed first, so that a disconnection during the handshake ends this very stay. Being listed
  // spares no instance its own negotiation.
  const TWBXServers::Stay stay = servers->Add(name());
  WBXInit(name(), params_);
  negotiation_.Record({params_, stay});
}

bool CardServer::Connected() const { return tramex::IsConnected(name()); }

CardServer::QueriedCard CardServer::QueryCard(std::string_view card_code, int32_t station_code) {
  const int64_t code = StrToInt64(card_code);
  QueriedCard queried;
  queried.answer = WBXOneCard(name(), params_, code, LowBits<uint8_t>(station_code), queried.card,
                              Narrow<uint16_t>(settings_.RestCode));
  return queried;
}

std::string CardServer::AskDiscountService(std::string_view rows, int64_t card_code) {
  const std::lock_guard turn(TurnAt(name()));
  // Of what the server answers to the document only a refusal of this client is read, and raises.
  // Any other send whose call ran has gone through, and the answer is read back on the same
  // connection, at the same level.
  CheckInitialized();
  if (std::optional<std::string> answer =
          AskThroughReceipt(name(), params_, rows, card_code, kAnswerCard, false)) {
    return std::move(*answer);
  }
  CheckInitialized();
  return std::move(*AskThroughReceipt(name(), params_, rows, card_code, kAnswerCard, true));
}

void StopCardServers() noexcept {
  FreeWBXServers();
  TheTurns().by_server.clear();
}

}  // namespace quib
