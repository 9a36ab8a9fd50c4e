#include "quib/settings.h"

#include <optional>

#include "foundation/log.h"
#include "host/codes.h"
#include "quib/dictionaries.h"
#include "runtime/checked.h"

namespace quib {
namespace {

// The interface's own parameters. Number 1 is not in use.
enum OwnParameter : int32_t {
  kServerName = 0,
  kLogPath = 2,
  kDiscountCode = 3,
  kDiscountMode = 4,
  kTimeout = 5,
};

constexpr int32_t kDefaultTimeoutMs = 60000;

// Nothing when the code names no active discount.
std::optional<int32_t> ReadDiscountID(const HostAccess& host) {
  const int32_t code = host.GetIntOwnParameter(kDiscountCode);
  if (code == 0) return Settings::kDiscountFromCard;
  return FindIdentByCode(host, kDiscounts, code);
}

}  // namespace

void ReadSettings(const HostAccess& host, Settings& settings) {
  settings.SendAddr = host.GetStrOwnParameter(kServerName);
  SetLogName(host.GetStrOwnParameter(kLogPath));
  const std::optional<int32_t> discount_id = ReadDiscountID(host);
  settings.DiscountID = discount_id.value_or(Settings::kNoSuchDiscount);
  settings.DiscountCodeUnknown = !discount_id;
  settings.Mode = TDiscountMode{LowBits<uint8_t>(host.GetIntOwnParameter(kDiscountMode))};
  settings.IntfID = host.GetIntSysParameter(kSystemWide, kSysHolderId, 0);
  settings.Timeout = host.GetIntOwnParameter(kTimeout);
  if (settings.Timeout == 0) settings.Timeout = kDefaultTimeoutMs;
}

std::string_view SettingsComplaint(const Settings& settings) {
  if (settings.SendAddr.empty()) return "\"Ombrix netname\" is not specified";
  if (settings.DiscountCodeUnknown) return "\"DiscountCode\" is incorrect";
  return {};
}

}  // namespace quib
