/*
 * Reads from the host's check, once at construction, the values that its card transactions share,
 * and builds those transactions from them. The sign of a sum, the default sub-account and the
 * number that tells this check from others in the order rest on these stored values. Currencies
 * and sessions are still asked through the host's objects at each call.
 */
#include "quib/check.h"

#include "host/codes.h"
#include "runtime/checked.h"
#include "runtime/date_time.h"
#include "runtime/number_text.h"

namespace quib {
namespace {

// A restaurant whose shifts run past midnight may book a check under its shift's day.
int32_t TransDate(const HostAccess& host, const tInterfaceCheckInfo& info) {
  if (host.GetIntSysParameter(info.CashID, "WBXUseCurrentLogicDate", 0) != 0) {
    return host.GetIntSysParameter(info.CashID, kSysCurrentShiftDate, 0);
  }
  // Whole days: the division drops the time of day, so 36 hours in milliseconds give 1.
  return Narrow<int32_t>(info.TransDateTime / kMillisecondsPerDay);
}

}  // namespace

// Members are initialized in the order of their declaration, and number_ is read through printed_,
// so printed_ must stay declared before it.
Check::Check(const HostAccess& host, const tInterfaceCheckInfo& info, int32_t rest_code)
    : printed_(Required(host.GetObjInterface<iPrintCheckItem>(info.PrintCheck))),
      number_(Narrow<int32_t>(printed_->GetIntProperty("CheckNum", 0))),
      sessions_(Required(host.GetObjInterface<iCheckItemList>(info.Sessions))),
      station_code_(GetStationCode(host, info.CashID)),
      date_(TransDate(host, info)),
      default_sub_account_(host.GetIntSysParameter(info.CashID, "OBDefaultSubAccount", 0)),
      rest_code_(rest_code),
      deleted_(info.ToDelete) {}

int64_t Check::CalcSum(int64_t sum) const { return deleted_ ? CheckedNegate(sum) : sum; }

// A currency's own sub-account wins; 0 means it has none and the default applies.
int32_t Check::SubAccountOf(const Ref<iReferentItem>& currency) const {
  const int32_t own = GetIntProperty(currency, "OBSubAccount", 0);
  return own != 0 ? own : default_sub_account_;
}

bool Check::OtherClosedCheckExists() const {
  for (int32_t index = 0, count = sessions_->iCount(); index < count; ++index) {
    const Ref<iCheckItem> item = sessions_->iGetItem(index);
    // Comparing numbers leaves out this check itself, and the query leaves out session items that
    // are not printed checks.
    if (item->GetIntProperty("State", 0) == disClosed &&
        item->GetIntProperty("CheckNum", 0) != number_ && Query<iPrintCheckItem>(item.get())) {
      return true;
    }
  }
  return false;
}

// The sum is posted as given, so the caller must have settled its sign for a deleted check.
CardTransaction Check::Transaction(int32_t account, int32_t kind, int64_t sum,
                                   std::string_view card_code) const {
  return {.AccountIdent = account,
          .Kind = Narrow<uint8_t>(kind),
          .Sum = sum,
          .HXDate = date_,
          .HXUnit = station_code_,
          .HXCheck = number_,
          .CardCode = StrToInt64(card_code),
          .RestCode = Narrow<uint16_t>(rest_code_)};
}

}  // namespace quib
