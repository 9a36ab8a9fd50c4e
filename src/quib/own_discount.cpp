#include "quib/own_discount.h"

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "runtime/format.h"

namespace quib {

DiscountLesson LearnDiscountID(HostCall& call, std::string_view card_code, int32_t station_code) {
  const int32_t known = call.settings.DiscountID;
  if (known != Settings::kDiscountFromCard) return {known};

  call.server.CheckInitialized();
  const auto [card, answer] = call.server.QueryCard(card_code, station_code);
  if (answer != CardAnswer::kWhole) {
    Log(Format(answer == CardAnswer::kNoAccess
                   ? "The card server showed no card %s: no access. No discount is learnt"
                   : "The card server showed card %s cut short. No discount is learnt",
               {card_code}));
    return {.answer = answer};
  }
  const std::optional<int32_t> id = FindIdentByCode(call.host, kDiscounts, card.Discount);
  if (!id) {
    Log(Format("Discount with code \"%d\" no found. Card %s", {card.Discount, card_code}));
    return {};
  }
  // Another road may have learnt one meanwhile, from a card with another code: it keeps it.
  int32_t learnt = Settings::kDiscountFromCard;
  return {call.settings.DiscountID.compare_exchange_strong(learnt, *id) ? *id : learnt};
}

}  // namespace quib
