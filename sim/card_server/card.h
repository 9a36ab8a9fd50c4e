// What the card server knows of cards and accounts. Sums are in hundredths.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quib::sim {

// Answered as it stands: the ledger changes no figure of a card.
struct Card {
  int64_t code = 0;
  std::string holder;
  uint8_t lock = 0;
  std::string why_lock;
  uint8_t need_man = 0;
  int16_t discount = 0;  // The user code of the host's discount.
  int16_t bonus = 0;
  int64_t max_sum = 0;
  int64_t amount = 0;
  int64_t max_disc = 0;
  uint8_t sex = 0;
  int16_t firm = 0;
  int16_t pays_allowed = 0;
  int16_t pays = 0;
  int16_t discounts_allowed = 0;
  int16_t discounts = 0;
  int32_t unpay = 0;
  int64_t limit = 0;
  int32_t account = 0;
  uint8_t scheme = 0;
  std::string dop_info;
  std::array<int64_t, 7> sub_sums{};  // The limits of the sub-accounts 2 to 8.

  // In a card query from level 29. The two messages have requests of their own as well.
  int64_t person_id = 0;
  std::string screen_message;
  std::string print_message;
  uint16_t opt_kind = 0;
  std::string additional_info;

  // The server packs it below level 29, and sends these very bytes from 29.
  std::string image;
  // Stands in front of the card in the answer to a query.
  uint8_t answer_code = 0;
};

struct DiscountLevel {
  std::string current;
  std::string next;
  int64_t to_next = 0;
};

struct CardQuery {
  int64_t card_code = 0;
  uint8_t unit = 0;
  uint16_t restaurant = 0;
  // From level 29.
  uint16_t additional_kind = 0;
  std::string additional_info;
};

struct Receipt {
  int64_t card_code = 0;  // Below level 21, the low 32 bits.
  std::string document;
};

}  // namespace quib::sim
