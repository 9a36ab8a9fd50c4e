// The pricing road: from a host's order, through the discount service, to the priced order.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "quib/host_call.h"

namespace quib {

// An instance has one, and so prices one order at a time.
class PricingRoad {
 public:
  // Answers the order priced for that card, in place of any earlier pricing; an empty order stays
  // empty. Each document on the way is logged.
  std::string ProcessQUIB(HostCall& call, int32_t cash_id, std::string_view card_code,
                          std::string_view xml);

 private:
  // The host is called with this held, and may call back on the same thread.
  std::recursive_mutex QUIB_CS;
};

}  // namespace quib
