// A discount service with one simple rule for each card. Sums are in the order's money unit,
// quantities in thousandths.
//
//   server.SetService(DiscountService({{1001, {.percent = 10}}}));
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/card_server/card.h"

namespace quib::sim {

// A dish whose whole sum is its discount.
struct Gift {
  int32_t item_code = 0;
  int64_t price = 0;
  int64_t quantity = 1000;
};

struct DiscountRule {
  // Off the sum of every row that is not marked "ignore", rounded toward zero.
  int percent = 0;
  // By item code: the price of one piece, from which the row's sum is worked out anew.
  std::map<int32_t, int64_t> open_prices;
  // Each is added once. When the order has a row of that item already, the gift's worth comes off
  // that row instead of the percentage.
  std::vector<Gift> gifts;
};

class DiscountService {
 public:
  // By card code. Any other card gets no discount.
  explicit DiscountService(std::map<int64_t, DiscountRule> rules) : rules_(std::move(rules)) {}

  // Answers a row document, or raises when it is none.
  //
  // A row without an index gets no answer, which would read as a dish to add. Such a row is a gift
  // that the host has not numbered yet, so no further gift is added either.
  std::string operator()(const Receipt& receipt) const;

 private:
  std::map<int64_t, DiscountRule> rules_;
};

}  // namespace quib::sim
