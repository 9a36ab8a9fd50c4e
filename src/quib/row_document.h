#pragma once

#include <string>

#include "host/host_access.h"
#include "xml/xml.h"

namespace quib {

// The request to the discount service: a flat list with a row for each dish, combo, part of a combo
// and charge of the order, unless its quantity is 0.
//
//   <HX9CMD>
//     <Row index itemCode itemName pricePerUnitDto quantity cashAmountDto groupCode ignore/>
//   </HX9CMD>
std::string MakeXMLforQUIB(const HostAccess& host, const TXmlDocument& order);

}  // namespace quib
