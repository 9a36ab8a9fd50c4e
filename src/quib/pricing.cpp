#include "quib/pricing.h"

#include <optional>

#include "foundation/log.h"
#include "quib/dictionaries.h"
#include "quib/order.h"
#include "quib/row_document.h"
#include "quib/service_answer.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace quib {
namespace {

// The order with the amounts that the host calculates. The host need not be able to: on any failure
// there is no result, and the order is priced as it stands.
std::optional<std::string> CalcOrder(const HostAccess& host, const std::string& order) {
  try {
    const IXmlDocument answer =
        LoadXmlDocumentFromXML(host.ExecuteXML("<HX9CMD CMD=\"CalcOrder\">" + order + "</HX9CMD>"));
    return answer->Get_DocumentElement()->NeedChild("Order")->Get_XML();
  } catch (...) {
    return std::nullopt;
  }
}

// An instance that was given no discount takes that of the first card it prices, for good. False
// when the host does not know that card's discount.
bool LearnDiscountID(HostCall& call, int32_t cash_id, std::string_view card_code) {
  if (call.settings.DiscountID != Settings::kDiscountFromCard) return true;

  const int16_t code =
      call.server.QueryCard(card_code, GetStationCode(call.host, cash_id)).Discount;
  const std::optional<int32_t> id = FindIdentByCode(call.host, kDiscounts, code);
  if (!id) {
    Log(Format("Discount with code \"%d\" no found. Card %s", {code, card_code}));
    return false;
  }
  call.settings.DiscountID = *id;
  return true;
}

std::string MakeXMLForHX9(HostCall& call, int32_t cash_id, std::string_view card_code,
                          TXmlDocument& order, std::string_view answer_xml, int32_t discount_uni) {
  const IXmlDocument answer = LoadXmlDocumentFromXML(answer_xml);
  if (LearnDiscountID(call, cash_id, card_code)) {
    ApplyAnswer(call.host, order, *answer,
                {.mode = call.settings.Mode,
                 .id = call.settings.DiscountID,
                 .intf_id = call.settings.IntfID,
                 .card_code = card_code,
                 .uni = discount_uni});
  }
  return order.Get_XML();
}

}  // namespace

std::string PricingRoad::ProcessQUIB(HostCall& call, int32_t cash_id, std::string_view card_code,
                                     std::string_view xml) {
  if (xml.empty()) return {};
  const std::lock_guard lock(QUIB_CS);

  StrippedOrder stripped = DeleteQUIBDiscounts(xml, call.settings.DiscountID);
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
      MakeXMLForHX9(call, cash_id, card_code, *order, answer, stripped.discount_uni);
  Log(priced);
  return priced;
}

}  // namespace quib
