#include "quib/quib_int.h"

#include <memory>
#include <string>
#include <string_view>

#include "foundation/log.h"
#include "quib/card_information.h"
#include "quib/check.h"
#include "quib/check_lines.h"
#include "quib/dictionaries.h"
#include "quib/wbx_servers.h"
#include "runtime/checked.h"
#include "runtime/date_time.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "wbx/posting.h"

namespace quib {
namespace {

constexpr uint32_t kTimerPeriodMs = 300'000;
constexpr int32_t kLogLimit = 10 * 1024 * 1024;

bool IsRepricingOperation(int32_t operation) { return operation == 420 || operation == 421; }

class QuibClass final : public tInterfaceClass {
 public:
  std::unique_ptr<tInterfaceCommon> Create(int32_t number) const override {
    return std::make_unique<TQuibInt>(number);
  }
  void FillDLLInfo(tDLLInfo& info) const override {
    tInterfaceClass::FillDLLInfo(info);
    info.Description = "QUIB interface";
  }
  int32_t CurrentDLLVersion() const override { return QUIB_VERSION; }
};

constexpr QuibClass kQuibClass;

void PostSimpleTransaction(HostCall& call, const TSimpleTransactionInfo& info) {
  tPacket packet = StartTransactionPacket();
  WBXTransaction(packet, {.AccountIdent = Narrow<int32_t>(info.AccountIdent),
                          .Kind = info.Kind,
                          .Sum = info.Sum,
                          .HXDate = info.HXDate,
                          .HXUnit = info.HXUnit,
                          .HXCheck = info.HXCheck,
                          .CardCode = StrToInt64(call.host.GetHostString(info.CardCode)),
                          .RestCode = Narrow<uint16_t>(call.settings.RestCode)});
  SendTransactionPacket(call.server.name(), call.server.params(), packet);
}

}  // namespace

const tInterfaceClass& TQuibInt::Class() { return kQuibClass; }

TQuibInt::~TQuibInt() { FreeWBXServers(); }

tInterfaceError TQuibInt::Initialize() {
  ReadSettings(host(), settings_);
  Log(Format("QUIB initialized ver %d, %s", {Class().CurrentDLLVersion(), DateTimeToStr(Now())}));
  settings_.RestCode = host().GetIntSysParameter(kSystemWide, kSysRestaurantCode, 0);
  try {
    BeginCall().server.CheckInitialized();
  } catch (...) {
    // The host must be able to start while the card server is down. The first card tries again.
  }
  return SettingsComplaint(settings_).empty() ? ierOk : ierBadInterfaceParameters;
}

std::string TQuibInt::GetErrorMessageFormat(tInterfaceError error) const {
  if (error != ierBadInterfaceParameters) return tInterfaceCommon::GetErrorMessageFormat(error);
  const std::string_view complaint = SettingsComplaint(settings_);
  return std::string(complaint.empty() ? "Bad parameters" : complaint);
}

uint32_t TQuibInt::TimerPeriod() const { return kTimerPeriodMs; }

void TQuibInt::TimerProc() { CutLogIfMore(kLogLimit); }

tInterfaceError TQuibInt::GetCardEventInfo(int32_t cash_id, std::string_view card_id,
                                           tInterfaceEventInfo& info) {
  HostCall call = BeginCall();
  call.server.CheckInitialized();
  auto [card, answer] = call.server.QueryCard(card_id, GetStationCode(call.host, cash_id));
  // A card cut short would give the host zeros for its account and limits. One that the client may
  // not see is a refusal, which the host is told of, and so is one whose lock came before the cut,
  // with as much of its reason as came: the rest reads as zeros, which are no text of the server's.
  if (answer == CardAnswer::kCutShort) {
    if (card.Lock == 0) RequireWholeCard(call.server.params(), answer);
    const std::string reason(card.WhyLock.view());
    card.WhyLock = std::string_view(reason).substr(0, reason.find('\0'));
  }
  return DescribeCard(card, info);
}

tInterfaceError TQuibInt::GetCardAddInfo(int32_t cash_id, CardInfoType type,
                                         std::string_view card_id, std::string& add_info) {
  HostCall call = BeginCall();
  call.server.CheckInitialized();
  switch (type) {
    case citImage: add_info = CardImage(call.server, card_id); break;
    case citMessage: add_info = CardScreenMessage(call.server, card_id); break;
    case citDiscLevels: add_info = DiscountLevels(call.server, card_id); break;
    case citDiscPrintText: add_info = CardPrintText(call.server, card_id); break;
    case citCallFromCash: stations_.ForCard(call, cash_id, card_id); break;
    default: return ierNotImplemented;
  }
  return ierOk;
}

tInterfaceError TQuibInt::OnDoOperation(tInterfaceOpInfo& info, Boolean& allow) {
  allow = true;
  if (IsRepricingOperation(info.OpId)) {
    HostCall call = BeginCall();
    stations_.ForItsOwnCards(call, info.CashID);
  }
  return ierOk;
}

tInterfaceError TQuibInt::SimpleTransaction(TSimpleTransactionInfo& info) {
  HostCall call = BeginCall();
  call.server.CheckInitialized();
  if (info.AccountIdent != 0) PostSimpleTransaction(call, info);

  const std::string order = call.host.GetHostString(info.XMLInfo);
  const std::string card_code = call.host.GetHostString(info.CardCode);
  call.host.SetHostString(info.XMLInfo, pricing_.ProcessQUIB(call, info.HXUnit, card_code, order));
  return ierOk;
}

tInterfaceError TQuibInt::CheckTransaction(tInterfaceCheckInfo& info) {
  HostCall call = BeginCall();
  const Check check(call.host, info, settings_.RestCode);
  CardBusiness business = ReadCardBusiness(call, check);
  business.totals.CheckLimits(call.server, check.station_code());
  business.sales.AddTo(business.packet, check);
  SendTransactionPacket(call.server.name(), call.server.params(), business.packet);
  return ierOk;
}

}  // namespace quib
