#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "sim/restaurant/restaurant.h"

namespace quib::sim {

QUIB_EXCEPTION(CommandLineError, Exception);

inline constexpr int32_t kOldestProtocol = 16;
inline constexpr int32_t kNewestProtocol = 31;

struct PriceCommand {
  std::string order_file;
  int64_t card = kAnnsCard;
  DiscountMode mode = DiscountMode::kOrder;
  int32_t protocol = kNewestProtocol;
};

bool AsksForHelp(const std::vector<std::string>& arguments);

// Reads "price" and what follows it. An option's value is the next argument, or follows an equals
// sign. Raises CommandLineError.
PriceCommand ParsePriceCommand(const std::vector<std::string>& arguments);

}  // namespace quib::sim
