/*
 * Answers small questions about stations, discounts and dishes by finding an item in the host's
 * dictionaries and reading one code or property of it. The functions that take an order element
 * find its item through ItemOf, each choosing the dictionary that the element's "id" belongs to.
 */
#include "quib/dictionaries.h"

#include "quib/order.h"
#include "runtime/checked.h"

namespace quib {
namespace {

Ref<iReferentItem> ItemOf(const HostAccess& host, HostDictionary dictionary, const TXmlNode& line) {
  return host.FindReferentItem(dictionary, Narrow<int32_t>(line.GetIntAttr("id")));
}

}  // namespace

// Unlike the lookups that fall back to 0, this one returns nothing for an unknown code, so the
// caller can tell a missing item from an ident.
std::optional<int32_t> FindIdentByCode(const HostAccess& host, HostDictionary dictionary,
                                       int32_t code) {
  const Ref<iReferentItem> item = host.FindReferentItemByCode(dictionary, code);
  return item ? std::optional(item->GetIdent()) : std::nullopt;
}

int32_t GetStationCode(const HostAccess& host, int32_t cash_id) {
  return RefItemCode(host.FindReferentItem(kCashStations, cash_id));
}

std::string GetStationNetName(const HostAccess& host, int32_t cash_id) {
  return host.GetStringProperty(host.FindRefItem(kCashStations, cash_id), "NetName", "");
}

bool IsCharge(const HostAccess& host, const TXmlNode& discount) {
  return GetIntProperty(ItemOf(host, kDiscounts, discount), "TaxDishType", 0) != 0;
}

bool IsOpenedPrice(const HostAccess& host, const TXmlNode& line) {
  return GetIntProperty(ItemOf(host, kMenuItems, line), "OpenPrice", 0) != 0;
}

int32_t GetGroupCode(const HostAccess& host, const TXmlNode& line) {
  // The element's kind must pick both dictionaries alike: a discount goes with the discount
  // groups, any other line with the menu groups.
  const bool charge = IsDiscountElement(line);
  const Ref<iReferentItem> item = ItemOf(host, charge ? kDiscounts : kMenuItems, line);
  return RefItemCode(host.RefItemMainParent(item, charge ? kDiscountGroups : kMenuGroups));
}

}  // namespace quib
