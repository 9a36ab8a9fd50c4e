// Repricing the order that is open at a cash station. A station that does not answer raises
// eRPCRunCdeclException; after any failure it keeps the order it had.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "quib/host_call.h"
#include "quib/pricing.h"

namespace quib {

// An instance has one, for all stations and threads.
class StationRepricing {
 public:
  explicit StationRepricing(PricingRoad& road) : road_(road) {}

  // Prices the order for this card. A station without an order is sent nothing.
  void ForCard(HostCall& call, int32_t cash_id, std::string_view card_code);

  // Prices it again for the cards whose order discounts it carries, of which the last remains. An
  // order without any is left alone, and one that has not changed gets the last result again, once
  // the instance knew its discount before that result.
  void ForItsOwnCards(HostCall& call, int32_t cash_id);

 private:
  struct Pricing {
    std::string LastXML;
    std::vector<std::string> cards;
    std::string LastRes;
  };

  std::shared_ptr<const Pricing> Last() const;
  std::shared_ptr<const Pricing> Price(HostCall& call, int32_t cash_id, std::string order,
                                       std::vector<std::string> cards);

  PricingRoad& road_;
  mutable std::mutex mutex_;
  // Replaced whole, and only by a pricing that succeeded and began with the discount known.
  std::shared_ptr<const Pricing> last_;
};

}  // namespace quib
