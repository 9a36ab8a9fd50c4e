#include "quib/own_discount.h"

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "runtime/format.h"

namespace quib {

std::optional<int32_t> LearnDiscountID(HostCall& call, std::string_view card_code,
                                       int32_t station_code) {
  const int32_t known = call.settings.DiscountID;
  if (known != Settings::kDiscountFromCard) return known;

  call.server.CheckInitialized();
  const int16_t code = call.server.QueryCard(card_code, station_code).Discount;
  const std::optional<int32_t> id = FindIdentByCode(call.host, kDiscounts, code);
  if (!id) {
    Log(Format("Discount with code \"%d\" no found. Card %s", {code, card_code}));
    return std::nullopt;
  }
  // Another road may have learnt one meanwhile, from a card with another code: it keeps it.
  int32_t learnt = Settings::kDiscountFromCard;
  return call.settings.DiscountID.compare_exchange_strong(learnt, *id) ? *id : learnt;
}

}  // namespace quib
