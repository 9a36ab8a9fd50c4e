#include "quib/station.h"

#include <utility>

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "quib/order.h"
#include "runtime/checked.h"
#include "wbx/remote_call.h"

namespace quib {
namespace {

class Station {
 public:
  Station(const HostCall& call, int32_t cash_id)
      : name_(GetStationNetName(call.host, cash_id)),
        timeout_(Narrow<uint32_t>(call.settings.Timeout)) {}

  std::string GetCurrentOrder() const {
    return GetString(RPCExecWArgsVarRecE(name_, "GetCurrentOrder", {}, timeout_)[0]);
  }
  void SetCurrentOrder(std::string_view order) const {
    RPCExecWArgsVarRecE(name_, "SetCurrentOrder", {order}, timeout_);
  }

 private:
  std::string name_;
  uint32_t timeout_;
};

std::vector<std::string> CardsIn(std::string_view order, int32_t intf_id) {
  std::vector<std::string> cards;
  if (!order.empty()) FillCardCodeList(cards, *LoadXmlDocumentFromXML(order), intf_id);
  return cards;
}

}  // namespace

void StationRepricing::ForCard(HostCall& call, int32_t cash_id, std::string_view card_code) {
  const Station station(call, cash_id);
  const std::string order = station.GetCurrentOrder();
  // Sent back, an empty answer would wipe whatever the station holds by then.
  if (order.empty()) return;
  station.SetCurrentOrder(road_.ProcessQUIB(call, cash_id, card_code, order));
}

void StationRepricing::ForItsOwnCards(HostCall& call, int32_t cash_id) {
  const Station station(call, cash_id);
  std::string order = station.GetCurrentOrder();
  Log(order);
  std::vector<std::string> cards = CardsIn(order, call.settings.IntfID);
  if (cards.empty()) return;

  const int32_t discount_id = call.settings.DiscountID;
  std::shared_ptr<const Pricing> pricing = Last();
  const bool unchanged =
      pricing && pricing->cards == cards &&
      GetWoTimeXML(order, discount_id) == GetWoTimeXML(pricing->LastXML, discount_id);
  if (!unchanged) pricing = Price(call, cash_id, std::move(order), std::move(cards));
  station.SetCurrentOrder(pricing->LastRes);
}

std::shared_ptr<const StationRepricing::Pricing> StationRepricing::Last() const {
  const std::lock_guard lock(mutex_);
  return last_;
}

std::shared_ptr<const StationRepricing::Pricing> StationRepricing::Price(
    HostCall& call, int32_t cash_id, std::string order, std::vector<std::string> cards) {
  // Only a pricing that began with the discount known has surely applied it. One that was to learn
  // it may have learnt nothing, as the server did not show the card for a while, even when another
  // road learnt it meanwhile: the next operation asks again.
  const bool applies = call.settings.DiscountID != Settings::kDiscountFromCard;
  std::string priced = order;
  for (const std::string& card : cards) priced = road_.ProcessQUIB(call, cash_id, card, priced);

  auto pricing = std::make_shared<const Pricing>(
      Pricing{std::move(order), std::move(cards), std::move(priced)});
  if (!applies) return pricing;
  const std::lock_guard lock(mutex_);
  return last_ = std::move(pricing);
}

}  // namespace quib
