#include "host/entry_points.h"

#include <atomic>
#include <string_view>
#include <utility>

#include "host/interface_common.h"
#include "host/registry.h"
#include "host/versions.h"
#include "platform/boundary.h"
#include "platform/module.h"
#include "runtime/scope.h"

namespace quib {
namespace {

constexpr int32_t kAnyDLLType = 0;
constexpr int32_t kMinCheckDBVersion = 89;
constexpr tInterfaceEvents kServerEvents =
    BitsOf(ieTimer, ieCheckTransactions, ieCardProcessing, ieDoOperation, ieEditOrderSessions);

constinit std::atomic<int32_t> version_requested = 0;

tInterfaceError Init(iHX9InterfaceCallBack* callback, int32_t& version,
                     std::string_view min_mid_serv_version, int32_t min_check_db_version) {
  SetCallBack(callback);
  const int32_t own_version = InterfaceClass().CurrentProtocolVersion();
  if (own_version != 0 && own_version < version) {
    version = own_version;
    return ierVersionNotSupported;
  }
  version_requested = version;

  const HostAccess host;
  if (!min_mid_serv_version.empty() &&
      CompareVersions(host.GetStrSysParameter(kSystemWide, kSysMidServVersion, ""),
                      min_mid_serv_version) < 0) {
    return ierMidServVersionTooLow;
  }
  if (host.GetIntSysParameter(kSystemWide, kSysCheckDBVersion, 0) < min_check_db_version) {
    return ierCheckDBVersionTooLow;
  }
  return ierOk;
}

// Puts a reference into the host's variable, and releases the one it held.
void Assign(iHX9ServerInterface*& variable, Ref<iHX9ServerInterface> value) noexcept {
  if (iHX9ServerInterface* old = std::exchange(variable, value.Detach())) DropReference(old);
}

tInterfaceError CreateInstance(int32_t number, iHX9ServerInterface*& intf) {
  tInterfaceCommon& instance = *InterfaceClass().Create(number).release();
  const auto creator = Ref<iHX9CommonInterface>::Adopt(&instance.face());
  auto server = Query<iHX9ServerInterface>(creator.get());
  if (!server) throw InvalidCastError("The interface class offers no iHX9ServerInterface");

  // The host may tell by its variable which instance is asking for its parameters.
  Assign(intf, std::move(server));
  bool initialized = false;
  const OnExit drop_on_failure([&] {
    if (!initialized) Assign(intf, nullptr);
  });
  const tInterfaceError result = instance.Initialize();
  initialized = result == ierOk;
  if (initialized) MarkInitialized(instance.face());
  return result;
}

}  // namespace

uint8_t QUIB_REGISTER INITDLL(uint32_t /*handle*/, void* /*memory_manager*/, int32_t type_needed,
                              DLLError& error, tDLLInfo& info, uint16_t /*version_needed*/) {
  return Guard([&] {
    if (type_needed != kAnyDLLType && type_needed != InterfaceDLLType) {
      error = deInvalidType;
      return false;
    }
    InterfaceClass().FillDLLInfo(info);
    return true;
  });
}

void QUIB_STDCALL HX9InterfaceClientEvents(int32_t /*number*/, tInterfaceEvents& events) {
  events = BitsOf();
}

void QUIB_STDCALL HX9InterfaceServerEvents(int32_t /*number*/, tInterfaceEvents& events) {
  events = kServerEvents;
}

tInterfaceError QUIB_STDCALL GetHX9ServerInterface(int32_t& version,
                                                   iHX9InterfaceCallBack* callback, int32_t number,
                                                   iHX9ServerInterface*& intf) {
  return Guard([&] {
    const tInterfaceError refusal =
        Init(callback, version, InterfaceClass().MinMidServVersion(), kMinCheckDBVersion);
    if (refusal != ierOk) return refusal;
    Ref<iHX9ServerInterface> known = FindInstance(number);
    if (!known) return CreateInstance(number, intf);
    Assign(intf, std::move(known));
    return ierOk;
  });
}

void DONEDLL() {
  if (ForgetInstances() > 0) platform::KeepOwnModuleLoaded();
}

int32_t VersionRequested() { return version_requested; }

void StopHostFrame() noexcept {
  ForgetInstances();
  SetCallBack(nullptr);
}

}  // namespace quib
