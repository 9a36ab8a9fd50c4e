#include "quib/pricing.h"

#include <optional>

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "quib/order.h"
#include "quib/own_discount.h"
#include "quib/row_document.h"
#include "quib/service_answer.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace quib {
namespace {

// Whether any session of the order holds a line.
bool HoldsLines(const TXmlNode& order) {
  for (const IXmlNode& session : order.Children()) {
    if (!IsElement(*session)) continue;
    for (const IXmlNode& line : session->Children()) {
      if (IsElement(*line)) return true;
    }
  }
  return false;
}

// The order with the amounts that the host calculates. The host need not be able to: on any failure
// there is no result, and the order is priced as it stands. An answer that has lost every line of
// the order is one.
std::optional<std::string> CalcOrder(const HostAccess& host, const std::string& order) {
  try {
    const IXmlDocument answer =
        LoadXmlDocumentFromXML(host.ExecuteXML("<HX9CMD CMD=\"CalcOrder\">" + order + "</HX9CMD>"));
    const IXmlNode calculated = answer->Get_DocumentElement()->NeedChild("Order");
    if (!HoldsLines(*calculated)) {
      const IXmlElement sent = LoadXmlDocumentFromXML(order)->Get_DocumentElement();
      if (sent && HoldsLines(*sent)) return std::nullopt;
    }
    return calculated->Get_XML();
  } catch (...) {
    return std::nullopt;
  }
}

std::string MakeXMLForHX9(HostCall& call, int32_t discount_id, std::string_view card_code,
                          TXmlDocument& order, std::string_view answer_xml, int32_t discount_uni) {
  const IXmlDocument answer = LoadXmlDocumentFromXML(answer_xml);
  ApplyAnswer(call.host, order, *answer,
              {.mode = call.settings.Mode,
               .id = discount_id,
               .intf_id = call.settings.IntfID,
               .card_code = card_code,
               .uni = discount_uni});
  return order.Get_XML();
}

}  // namespace

std::string PricingRoad::ProcessQUIB(HostCall& call, int32_t cash_id, std::string_view card_code,
                                     std::string_view xml) {
  if (xml.empty()) return {};
  const std::lock_guard lock(QUIB_CS);
  // The discount is learnt before the module's own are taken out, so that they are known as such,
  // and the discounts are written under the ident that they were taken out with. Without one, the
  // order goes back as it came.
  int32_t discount_id = call.settings.DiscountID;
  if (discount_id == Settings::kDiscountFromCard) {
    const IXmlDocument as_it_came = LoadXmlDocumentFromXML(xml);
    const std::optional<int32_t> learnt =
        LearnDiscountID(call, card_code, GetStationCode(call.host, cash_id)).id;
    if (!learnt) return as_it_came->Get_XML();
    discount_id = *learnt;
  }

  StrippedOrder stripped = DeleteQUIBDiscounts(xml, discount_id);
  Log(stripped.xml);
  if (call.settings.Mode == dmOrderDiscount) {
    if (auto calculated = CalcOrder(call.host, stripped.xml)) stripped.xml = std::move(*calculated);
  }
  const IXmlDocument order = LoadXmlDocumentFromXML(stripped.xml);

  const std::string rows = MakeXMLforQUIB(call.host, *order);
  Log(rows);
  const std::string answer = call.server.AskDiscountService(rows, StrToInt64(card_code));
  Log(answer);

  std::string priced =
      MakeXMLForHX9(call, discount_id, card_code, *order, answer, stripped.discount_uni);
  Log(priced);
  return priced;
}

}  // namespace quib
