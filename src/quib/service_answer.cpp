#include "quib/service_answer.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "quib/dictionaries.h"
#include "quib/order.h"
#include "runtime/checked.h"

namespace quib {
namespace {

// Lines carry their discount in this attribute from the first row to the last, and no longer.
constexpr std::string_view kPendingDiscount = "discountDto";

// The nodes of an order by their "uni", compared as text. The first in document order wins.
class UniIndex {
 public:
  explicit UniIndex(const TXmlNode& order) { Add(order); }

  TXmlNode* FindNodeByUNI(const std::string& uni) const {
    const auto found = nodes_.find(uni);
    return found == nodes_.end() ? nullptr : found->second;
  }

 private:
  void Add(const TXmlNode& parent) {
    for (const IXmlNode& child : parent.Children()) {
      std::string uni = child->GetAttr("uni");
      if (!uni.empty()) nodes_.try_emplace(std::move(uni), child.get());
      Add(*child);
    }
  }

  std::unordered_map<std::string, TXmlNode*> nodes_;
};

// The one session that a pricing may append to the order, made at first need.
class AddedSession {
 public:
  explicit AddedSession(TXmlNode& order) : order_(order) {}

  TXmlNode& Get() {
    if (!session_) session_ = order_.AppendElement("Session");
    return *session_;
  }

 private:
  TXmlNode& order_;
  IXmlElement session_;
};

// The service's discount takes the place of all others. One of the module's own that the host has
// put back meanwhile hands its "uni" on.
void RemoveSessionDiscounts(const HostAccess& host, TXmlNode& order, OwnDiscount& own) {
  for (int32_t s = order.ChildCount() - 1; s >= 0; --s) {
    TXmlNode& session = *order.Child(s);
    for (int32_t index = session.ChildCount() - 1; index >= 0; --index) {
      const IXmlNode line = session.Child(index);
      if (!IsDiscountElement(*line) || IsCharge(host, *line)) continue;
      if (line->GetIntAttr("id") == own.id) TakeUni(*line, own.uni);
      session.RemoveChild(line);
    }
  }
}

// A row that leaves out the price or the sum of an open-price line leaves the cashier's.
void PriceLine(const HostAccess& host, const TXmlNode& row, TXmlNode& line) {
  if (IsOpenedPrice(host, line)) {
    if (row.AttrExists("pricePerUnitDto")) {
      line.SetIntAttr("price", row.GetIntAttr("pricePerUnitDto"));
    }
    if (row.AttrExists("cashAmountDto")) line.SetIntAttr("amount", row.GetIntAttr("cashAmountDto"));
  } else {
    line.RemoveAttr("price");
  }
  const int64_t so_far = line.GetIntAttr(kPendingDiscount);
  line.SetIntAttr(kPendingDiscount, CheckedAdd(so_far, row.GetIntAttr("discountDto")));
}

void AddDish(const HostAccess& host, const TXmlNode& row, TXmlNode& session) {
  const std::optional<int32_t> id =
      FindIdentByCode(host, kMenuItems, Narrow<int32_t>(row.GetIntAttr("itemCode")));
  if (!id) return;

  const IXmlElement dish = session.AppendElement("Dish");
  dish->SetIntAttr("id", *id);
  dish->SetIntAttr("quantity", row.GetIntAttr("quantity"));
  if (IsOpenedPrice(host, *dish)) dish->SetIntAttr("price", row.GetIntAttr("pricePerUnitDto"));
  dish->SetIntAttr(kPendingDiscount, row.GetIntAttr("discountDto"));
  dish->SetIntAttr("amount", row.GetIntAttr("cashAmountDto"));
}

// Takes the pending discount off a line. It comes out negative, whichever sign the service gave it.
int64_t TakeDiscount(TXmlNode& line) {
  if (!line.AttrExists(kPendingDiscount)) return 0;
  const int64_t discount = -CheckedAbs(line.GetIntAttr(kPendingDiscount));
  line.RemoveAttr(kPendingDiscount);
  return discount;
}

void AddDishDiscounts(const TXmlNode& parent, int32_t discount_id) {
  for (const IXmlNode& line : parent.Children()) {
    if (const int64_t amount = TakeDiscount(*line); amount != 0) {
      line->SetIntAttr("amount", CheckedAdd(line->GetIntAttr("amount"), amount));
      if (!IsDiscountElement(*line)) {
        const IXmlElement discount = line->AppendElement("Discount");
        discount->SetIntAttr("id", discount_id);
        discount->SetIntAttr("amount", amount);
      }
    }
    AddDishDiscounts(*line, discount_id);
  }
}

int64_t CalcDiscount(const TXmlNode& parent) {
  int64_t total = 0;
  for (const IXmlNode& line : parent.Children()) {
    total = CheckedAdd(total, TakeDiscount(*line));
    total = CheckedAdd(total, CalcDiscount(*line));
  }
  return total;
}

void AddOrderDiscount(TXmlNode& session, const OwnDiscount& own, int64_t amount) {
  const IXmlElement discount = session.AppendElement("Discount");
  discount->AppendElement("Interface")->SetIntAttr("id", own.intf_id);
  if (own.uni != 0) discount->SetIntAttr("uni", own.uni);
  discount->SetIntAttr("id", own.id);
  discount->SetIntAttr("amount", amount);
  discount->SetAttr("cardCode", own.card_code);
}

}  // namespace

void ApplyAnswer(const HostAccess& host, TXmlDocument& order, const TXmlDocument& answer,
                 OwnDiscount discount) {
  const IXmlNode root = order.NeedChild("Order");
  RemoveSessionDiscounts(host, *root, discount);

  const UniIndex lines(order);
  AddedSession added(*root);
  for (const IXmlNode& row : answer.NeedChild("HX9CMD")->Children()) {
    if (!IsElement(*row)) continue;
    if (TXmlNode* line = lines.FindNodeByUNI(row->GetAttr("index"))) {
      PriceLine(host, *row, *line);
    } else {
      AddDish(host, *row, added.Get());
    }
  }

  if (discount.mode == dmDishDiscount) {
    AddDishDiscounts(order, discount.id);
  } else if (const int64_t total = CalcDiscount(order); total != 0) {
    AddOrderDiscount(added.Get(), discount, total);
  }
}

}  // namespace quib
