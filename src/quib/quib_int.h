// The module's interface class: the front through which the host's calls take their roads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/interface_common.h"
#include "quib/card_server.h"
#include "quib/host_call.h"
#include "quib/pricing.h"
#include "quib/settings.h"
#include "quib/station.h"

namespace quib {

// Only bad settings and a locked card are told by a result code. Every other failure raises.
class TQuibInt final : public tInterfaceCommon,
                       public OffersServerInterface,
                       public OffersSimpleTransactions {
 public:
  static const tInterfaceClass& Class();

  explicit TQuibInt(int32_t number) : tInterfaceCommon(Class(), number) {}
  ~TQuibInt() override;

  tInterfaceError Initialize() override;
  std::string GetErrorMessageFormat(tInterfaceError error) const override;

  // The timer rotates the log.
  uint32_t TimerPeriod() const override;
  void TimerProc() override;

  tInterfaceError GetCardEventInfo(int32_t cash_id, std::string_view card_id,
                                   tInterfaceEventInfo& info) override;
  tInterfaceError GetCardAddInfo(int32_t cash_id, CardInfoType type, std::string_view card_id,
                                 std::string& add_info) override;

  // Reprices the station's order on the two operations that ask for it. Allows every operation.
  tInterfaceError OnDoOperation(tInterfaceOpInfo& info, Boolean& allow) override;

  // Posts one transaction, if an account is given, and then prices the order that came with it.
  // The transaction stays posted when the pricing fails.
  tInterfaceError SimpleTransaction(TSimpleTransactionInfo& info) override;

  // Posts the check's bonuses, discounts, payments and sales in one packet, after testing the
  // cards' limits.
  tInterfaceError CheckTransaction(tInterfaceCheckInfo& info) override;

 private:
  HostCall BeginCall() { return {host(), settings_, CardServer(settings_, negotiation_)}; }

  Settings settings_;
  Negotiation negotiation_;
  PricingRoad pricing_;
  StationRepricing stations_{pricing_};
};

}  // namespace quib
