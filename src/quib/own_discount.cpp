#include "quib/own_discount.h"

#include <optional>

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "runtime/format.h"

namespace quib {

bool LearnDiscountID(HostCall& call, std::string_view card_code, int32_t station_code) {
  if (call.settings.DiscountID != Settings::kDiscountFromCard) return true;

  call.server.CheckInitialized();
  const int16_t code = call.server.QueryCard(card_code, station_code).Discount;
  const std::optional<int32_t> id = FindIdentByCode(call.host, kDiscounts, code);
  if (!id) {
    Log(Format("Discount with code \"%d\" no found. Card %s", {code, card_code}));
    return false;
  }
  call.settings.DiscountID = *id;
  return true;
}

}  // namespace quib
