// An instance's card server.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "quib/settings.h"
#include "quib/wbx_servers.h"
#include "wbx/card_query.h"
#include "wbx/params.h"

namespace quib {

// What an instance last agreed on with its card server. Its threads share it through copies.
class Negotiation {
 public:
  struct Outcome {
    tWBXParams WBXParams;
    std::optional<TWBXServers::Stay> stay;  // Nothing before the first negotiation.
  };

  Outcome Last() const {
    const std::lock_guard lock(mutex_);
    return last_;
  }
  void Record(const Outcome& outcome) {
    const std::lock_guard lock(mutex_);
    last_ = outcome;
  }

 private:
  mutable std::mutex mutex_;
  Outcome last_;
};

// The card server as one call from the host uses it. The arguments must outlive it.
class CardServer {
 public:
  CardServer(const Settings& settings, Negotiation& negotiation);

  // Negotiates, unless this instance has done so on the connection that now stands. Raises when
  // the server cannot be reached or refuses; the next call then tries again.
  void CheckInitialized();

  // Whether the network kernel reports the connection to the server standing. A request made
  // without one begins with a handshake.
  bool Connected() const;

  // The first two arguments of every request.
  const std::string& name() const { return settings_.SendAddr; }
  tWBXParams& params() { return params_; }

  // A card as its query answered it.
  struct QueriedCard {
    tWBXCardInfo card;
    CardAnswer answer;
  };
  // Raises ConversionError for a card code that is no number, and what the query raises.
  QueriedCard QueryCard(std::string_view card_code, int32_t station_code);

  // Hands the discount service a row document for that card, and answers its answer. Raises rather
  // than read back an answer that may have been made for another document.
  std::string AskDiscountService(std::string_view rows, int64_t card_code);

 private:
  const Settings& settings_;
  Negotiation& negotiation_;
  tWBXParams params_;
};

// For unloading: no call may be under way.
void StopCardServers() noexcept;

}  // namespace quib
