// The discount service's answer, and what it does to an order.
//
//   <HX9CMD>
//     <Row index pricePerUnitDto cashAmountDto discountDto itemCode quantity/>
//   </HX9CMD>
//
// A row prices the line whose "uni" is its "index". A row that matches no line adds a dish.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/host_access.h"
#include "quib/settings.h"
#include "xml/xml.h"

namespace quib {

// How the module's discount is written into an order.
struct OwnDiscount {
  TDiscountMode mode;
  int32_t id;
  int32_t intf_id;
  std::string_view card_code;
  int32_t uni;  // That of the discount it replaces; 0 for none.
};

// Removes the host's discounts from the order's sessions (its charges stay), sets the open prices,
// adds the service's dishes, and writes the service's discounts: one under each line, or their
// total in a new session. When it raises, `order` is half edited and must be dropped.
void ApplyAnswer(const HostAccess& host, TXmlDocument& order, const TXmlDocument& answer,
                 OwnDiscount discount);

}  // namespace quib
