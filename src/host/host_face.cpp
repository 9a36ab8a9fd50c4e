#include "host/host_face.h"

#include <algorithm>
#include <limits>
#include <string>

#include "host/interface_common.h"
#include "platform/boundary.h"
#include "runtime/checked.h"

namespace quib {
namespace {

// The count while the instance is destroyed. Its destructor may still call the host, and a
// reference that the host then takes and drops must not bring the count to 0 a second time.
constexpr int32_t kDying = std::numeric_limits<int32_t>::min() / 2;

}  // namespace

IUnknown* HostFace::FindInterface(const Guid& iid) {
  iHX9ServerInterface* server = this;
  iHX9ServerSimpleTransactionInterface* simple = this;
  if (iid == IUnknown::kIid || iid == iHX9CommonInterface::kIid) return server;
  if (iid == iHX9ServerInterface::kIid) {
    return dynamic_cast<OffersServerInterface*>(&instance_) != nullptr ? server : nullptr;
  }
  if (iid == iHX9ServerSimpleTransactionInterface::kIid) {
    return dynamic_cast<OffersSimpleTransactions*>(&instance_) != nullptr ? simple : nullptr;
  }
  return nullptr;
}

int32_t HostFace::QueryInterface(const Guid& iid, void** result) {
  *result = FindInterface(iid);
  if (*result == nullptr) return kNoInterface;
  _AddRef();
  return kInterfaceFound;
}

bool HostFace::TryAddRef() {
  int32_t count = references_;
  while (count > 0) {
    if (references_.compare_exchange_weak(count, count + 1)) return true;
  }
  return false;
}

int32_t HostFace::_AddRef() { return ++references_; }

int32_t HostFace::_Release() {
  const int32_t left = --references_;
  if (left == 0) {
    references_ = kDying;
    delete &instance_;
  }
  return left;
}

void HostFace::GetErrorMessageFormat(tInterfaceError error, char* buffer, int32_t size) {
  Guard([&] {
    const std::string pattern = instance_.GetErrorMessageFormat(error);
    const size_t length = pattern.empty() ? 0 : pattern.copy(buffer, Narrow<size_t>(size));
    buffer[length] = '\0';
  });
}

void HostFace::GetLastErrorParams(ErrorParams& params) {
  const auto& texts = instance_.LastErrorParams();
  std::transform(texts.begin(), texts.end(), params.begin(),
                 [](const std::string& text) { return text.c_str(); });
}

uint32_t HostFace::TimerPeriod() {
  return Guard([&] { return instance_.TimerPeriod(); });
}

void HostFace::TimerProc() {
  Guard([&] { instance_.TimerProc(); });
}

tInterfaceError HostFace::GetCardEventInfo(int32_t cash_id, HostString card_id,
                                           tInterfaceEventInfo& info) {
  return Guard([&] {
    const std::string card = instance_.host().GetHostString(card_id);
    return instance_.GetCardEventInfo(cash_id, card, info);
  });
}

tInterfaceError HostFace::GetCardAddInfo(int32_t cash_id, CardInfoType type, HostString card_id,
                                         HostString& add_info) {
  return Guard([&] {
    const HostAccess host = instance_.host();
    std::string answer;
    const tInterfaceError result =
        instance_.GetCardAddInfo(cash_id, type, host.GetHostString(card_id), answer);
    host.SetHostString(add_info, answer);
    return result;
  });
}

tInterfaceError HostFace::SetCardAddInfo(int32_t cash_id, CardInfoType type, HostString card_id,
                                         HostString add_info) {
  return Guard([&] {
    const HostAccess host = instance_.host();
    const std::string card = host.GetHostString(card_id);
    return instance_.SetCardAddInfo(cash_id, type, card, host.GetHostString(add_info));
  });
}

tInterfaceError HostFace::OnDoOperation(tInterfaceOpInfo& info, Boolean& allow) {
  return Guard([&] { return instance_.OnDoOperation(info, allow); });
}

void HostFace::GetInterfaceInfo(InterfaceInfoType type, HostString& info) {
  Guard([&] { instance_.host().SetHostString(info, instance_.GetInterfaceInfo(type)); });
}

tInterfaceError HostFace::CheckTransaction(tInterfaceCheckInfo& info) {
  return Guard([&] { return instance_.CheckTransaction(info); });
}

tInterfaceError HostFace::OnPrintDocument(tInterfacePrintInfo& info) {
  return Guard([&] { return instance_.OnPrintDocument(info); });
}

tInterfaceError HostFace::SimpleTransaction(TSimpleTransactionInfo& info) {
  return Guard(
      [&] { return dynamic_cast<OffersSimpleTransactions&>(instance_).SimpleTransaction(info); });
}

}  // namespace quib
