#pragma once

#include <string>

namespace quib::bench {

// The menu items that sample orders use have the idents kFirstDishId and the kMenuSize - 1 after
// it.
inline constexpr int kFirstDishId = 1000001;
inline constexpr int kMenuSize = 200;

// An order as the host writes it: seven attributes to a dish, and the dishes' "uni" counting from
// 1. Fifty lines make about 7 KB.
std::string SampleOrder(int lines, int per_session = 10);

}  // namespace quib::bench
