#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib::sim {

// What a guest reads from an order with one discount for the whole of it. Sums are in hundredths.
struct Bill {
  struct Line {
    std::string name;
    int64_t pieces;
    int64_t amount;
  };

  std::vector<Line> dishes;
  int64_t discount = 0;  // Negative.
  int64_t total = 0;
};

Bill ReadBill(std::string_view priced_order);

}  // namespace quib::sim
