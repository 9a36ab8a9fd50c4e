/*
 * Turns the XML of a priced order into the sums a guest reads, going through the lines of every
 * session.
 */
#include "sim/hx9sim/bill.h"

#include "xml/xml.h"

namespace quib::sim {

Bill ReadBill(std::string_view priced_order) {
  const IXmlDocument order = LoadXmlDocumentFromXML(priced_order);
  Bill bill;
  for (const IXmlNode& session : order->NeedChild("Order")->Children()) {
    for (const IXmlNode& line : session->Children()) {
      const int64_t amount = line->GetIntAttr("amount");
      if (line->Get_NodeName() == "Discount") {
        bill.discount += amount;
      } else {
        bill.dishes.push_back({line->GetAttr("name"), line->GetIntAttr("quantity") / 1000, amount});
      }
      // Discounts count here too; being negative, they lower the total to what is due.
      bill.total += amount;
    }
  }
  return bill;
}

}  // namespace quib::sim
