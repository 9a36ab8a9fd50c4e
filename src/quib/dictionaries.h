// What the module looks up in the host's dictionaries. An item or a property that is missing counts
// as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/host_access.h"
#include "xml/xml.h"

namespace quib {

enum HostDictionary : int32_t {
  kMenuItems = 10,
  kMenuGroups = 13,
  kBonusTypes = 58,
  kDiscountGroups = 64,
  kDiscounts = 65,  // Charges too.
  kCashStations = 71,
};

// The ident of the first active item with that user code.
std::optional<int32_t> FindIdentByCode(const HostAccess& host, HostDictionary dictionary,
                                       int32_t code);

int32_t GetStationCode(const HostAccess& host, int32_t cash_id);
std::string GetStationNetName(const HostAccess& host, int32_t cash_id);

// These three take an element of an order, whose "id" names its item. They raise RangeError for an
// "id" beyond 32 bits.

// Whether a "Discount" element adds to the order rather than taking from it.
bool IsCharge(const HostAccess& host, const TXmlNode& discount);
// Whether the line's price is set for each sale, and not by the menu.
bool IsOpenedPrice(const HostAccess& host, const TXmlNode& line);
// The user code of the group that the line's item belongs to.
int32_t GetGroupCode(const HostAccess& host, const TXmlNode& line);

}  // namespace quib
