// What a simulated host holds, as plain data.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quib::sim {

// Either kind may be read as the other, as long as a text is a number.
using Value = std::variant<int64_t, std::string>;
using Properties = std::map<std::string, Value, std::less<>>;

// The numbers of the dictionaries.
inline constexpr int32_t kMenuItems = 10;
inline constexpr int32_t kMenuGroups = 13;
inline constexpr int32_t kBonusTypes = 58;
inline constexpr int32_t kDiscountGroups = 64;
inline constexpr int32_t kDiscounts = 65;
inline constexpr int32_t kStations = 71;
inline constexpr int32_t kCurrencies = 1000;  // Our own choice: no module asks for it by number.

struct DictionaryItem {
  int32_t ident = 0;
  int32_t code = 0;
  std::optional<int32_t> group;  // Becomes "MainParentIdent".
  Properties properties;
};

// A line of a check. `ident` names its item in `dictionary`, which need not hold it.
struct CheckLine {
  int32_t dictionary = kMenuItems;
  int32_t ident = 0;
  int32_t uni = 0;
  Properties properties;
  std::vector<CheckLine> discounts;  // A dish's own.
};

struct CheckSession {
  std::vector<CheckLine> lines;
  Properties properties;
  bool is_printed_check = false;  // The list of sessions also holds the order's checks.
};

struct PayLine {
  int32_t currency = 0;
  Properties properties;
};

struct PayBinding {
  std::vector<Properties> discount_parts;
  std::vector<Properties> taxes;
};

struct CurrencyLine {
  int32_t currency = 0;
  Properties properties;
  std::vector<PayBinding> bindings;
};

//   Check{.station = 7,
//         .properties = {{"CheckNum", 15}},
//         .sessions = {{.lines = {{.dictionary = kDiscounts, .ident = 3,
//                                  .properties = {{"CardCode", "501"}, {"CalcAmount", -900}}}}}},
//         .pay_lines = {{.currency = 2, .properties = {{"OriginalSum", 8100}}}}}
struct Check {
  int32_t station = 0;
  int64_t time_ms = 0;
  bool deleted = false;
  Properties properties;  // Of the printed check.
  std::vector<CheckSession> sessions;
  std::vector<PayLine> pay_lines;
  std::vector<CurrencyLine> currency_lines;

  // False gives an object that lacks the interface.
  bool offers_printed_check = true;
  bool offers_session_list = true;
};

}  // namespace quib::sim
