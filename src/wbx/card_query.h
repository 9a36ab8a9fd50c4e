// Asking a card server about one card.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/short_string.h"
#include "runtime/stream.h"
#include "wbx/params.h"

namespace quib {

// A card as the server describes it, in the order and the widths of the wire. Sums are in
// hundredths. What a short answer leaves out is zero.
struct tWBXCardInfo {
  ShortString<> Holder;
  uint8_t Lock = 0;  // An answer code; 0 for a card that may be used.
  ShortString<> WhyLock;
  uint8_t NeedMan = 0;
  int16_t Discount = 0;  // The code of the card's discount.
  int16_t Bonus = 0;
  int64_t MaxSum = 0;  // The limit of the main account.
  int64_t Amount = 0;
  int64_t MaxDisc = 0;  // The limit of a discount; 0 for none.
  uint8_t Sex = 0;
  int16_t Firm = 0;
  int16_t PaysCntAllow = 0;
  int16_t PaysCnt = 0;
  int16_t DiscCntAllow = 0;
  int16_t DiscCnt = 0;
  int32_t Unpay = 0;
  int64_t Limit = 0;
  int32_t Account = 0;
  uint8_t Scheme = 0;
  ShortString<> DopInfo;
  std::array<int64_t, 7> SubSum{};  // The limits of the sub-accounts 2 to 8.

  // From level 29.
  int64_t PersonID = 0;
  ShortString<> MsgScr;
  ShortString<> MsgPrt;
  uint16_t OptKind = 0;
};

// How much of its card an answer that raised nothing held.
enum class CardAnswer : uint8_t {
  kNoAccess,  // The code 4 alone: the client may not see the card, which comes back empty.
  kCutShort,  // It ends before the card's figures, the block from NeedMan to Scheme.
  kWhole,     // It holds the figures at least: a server may end a card after them.
};

// Fills `card`, re-opening the server if need be, and answers how much of it came. A card that the
// client may not see comes back empty, with Lock CEAccess, and one cut short has zeros where its
// answer ended: neither raises, but what they hold is none of the card's. Any other refusal raises
// 3813, and `card` keeps what came with it. Below level 21 the card code must fit 31 bits (3817 or
// RangeError), and below level 29 the restaurant code 15 bits (RangeError).
CardAnswer WBXOneCard(std::string_view server, tWBXParams& params, int64_t card_code,
                      uint8_t hx_unit, tWBXCardInfo& card, uint16_t rest_code);

// The same with additional information both ways, for a server open at level 29 or later. What
// comes back is written to `out_add_info`, which may be null; if it is damaged, ReadError is raised
// and nothing is written.
CardAnswer WBXNewOneCard(std::string_view server, tWBXParams& params, int64_t card_code,
                         uint8_t hx_unit, tWBXCardInfo& card, std::string_view in_add_info,
                         int32_t in_add_kind, TStream* out_add_info, uint16_t rest_code);

// For a card whose figures are needed: raises unless its answer held them. The code 4 alone is
// reported as 3813 with that code's text, like any other refusal of the card; an answer that ends
// sooner as 3815.
void RequireWholeCard(const tWBXParams& params, CardAnswer answer);

}  // namespace quib
