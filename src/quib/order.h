// The host's order XML, and the module's own discounts in it.
//
//   <Order>
//     <Session printTime="...">
//       <Dish id uni code name quantity price amount>
//         <Discount id amount/>                     the module's, in dish-discount mode
//       </Dish>
//       <Combo ...> its parts </Combo>
//       <Discount id uni amount/>                   a discount or a charge of the host's
//     </Session>
//     <Session>
//       <Discount uni id amount cardCode>           the module's, in order-discount mode
//         <Interface id/>
//       </Discount>
//     </Session>
//   </Order>
//
// Quantities are in thousandths, and a discount's amount is negative. Text that is no XML, and a
// number that is no integer, raise XmlTreeException.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml.h"

namespace quib {

// Only elements are lines, rows or parts: a comment or any other node among them is none.
bool IsElement(const TXmlNode& node);
bool IsDiscountElement(const TXmlNode& node);

// Sets `uni` to the discount's own "uni", when it has one. Raises RangeError beyond 32 bits.
void TakeUni(const TXmlNode& discount, int32_t& uni);

struct StrippedOrder {
  std::string xml;
  int32_t discount_uni;  // That of the first discount removed that has one; 0 for none.
};

// Removes every "Discount" with that ident, at any depth, and gives its amount back to its parent.
StrippedOrder DeleteQUIBDiscounts(std::string_view xml, int32_t discount_id);

// The order without those discounts and without its sessions' times. Two versions of an order need
// the same pricing when this and their cards are the same.
std::string GetWoTimeXML(std::string_view xml, int32_t discount_id);

// Appends the card code of each order discount below `parent` that this interface wrote, in
// document order.
void FillCardCodeList(std::vector<std::string>& cards, const TXmlNode& parent, int32_t intf_id);

}  // namespace quib
