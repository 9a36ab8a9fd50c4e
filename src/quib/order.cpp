#include "quib/order.h"

#include "runtime/checked.h"
#include "runtime/text.h"

namespace quib {
namespace {

// Goes backwards, so the "uni" that remains is that of the first discount in the document that has
// one. A discount under a dish has none, and must not rob the order discount of its own.
void RecursiveDelete(TXmlNode& parent, int32_t discount_id, int32_t& uni) {
  for (int32_t index = parent.ChildCount() - 1; index >= 0; --index) {
    const IXmlNode child = parent.Child(index);
    if (!IsDiscountElement(*child) || child->GetIntAttr("id") != discount_id) {
      RecursiveDelete(*child, discount_id, uni);
      continue;
    }
    TakeUni(*child, uni);
    const int64_t discounted = parent.GetIntAttr("amount");
    parent.SetIntAttr("amount", CheckedSub(discounted, child->GetIntAttr("amount")));
    parent.RemoveChild(child);
  }
}

}  // namespace

bool IsElement(const TXmlNode& node) { return node.Get_NodeType() == NODE_ELEMENT; }

bool IsDiscountElement(const TXmlNode& node) {
  return IsElement(node) && node.Get_NodeName() == "Discount";
}

void TakeUni(const TXmlNode& discount, int32_t& uni) {
  if (const auto own = Narrow<int32_t>(discount.GetIntAttr("uni")); own != 0) uni = own;
}

StrippedOrder DeleteQUIBDiscounts(std::string_view xml, int32_t discount_id) {
  const IXmlDocument order = LoadXmlDocumentFromXML(xml);
  int32_t uni = 0;
  RecursiveDelete(*order, discount_id, uni);
  return {order->Get_XML(), uni};
}

std::string GetWoTimeXML(std::string_view xml, int32_t discount_id) {
  if (xml.empty()) return {};
  const IXmlDocument order = LoadXmlDocumentFromXML(DeleteQUIBDiscounts(xml, discount_id).xml);
  for (const IXmlNode& session : order->Get_DocumentElement()->Children()) {
    for (const char* time : {"printTime", "remindTime", "readyTime"}) session->RemoveAttr(time);
  }
  return order->Get_XML();
}

void FillCardCodeList(std::vector<std::string>& cards, const TXmlNode& parent, int32_t intf_id) {
  for (const IXmlNode& child : parent.Children()) {
    if (SameText(child->Get_NodeName(), "Interface") && child->GetIntAttr("id") == intf_id) {
      cards.push_back(parent.GetAttr("cardCode"));
    }
    FillCardCodeList(cards, *child, intf_id);
  }
}

}  // namespace quib
