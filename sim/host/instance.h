#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/records.h"
#include "runtime/ref.h"
#include "sim/host/description.h"
#include "sim/host/host.h"

namespace quib::sim {

struct SimpleTransactionRequest {
  int32_t station = 0;
  std::string card;
  std::string order;
  int64_t account = 0;  // 0 posts nothing.
  uint8_t kind = 0;
  int64_t sum = 0;
  int32_t date = 0;
  int32_t check_number = 0;
};

// One reference to an instance of a module, with the calls that a host makes on it. Any thread may
// make them. A text passed by reference goes in as a host string, and afterwards is what that
// string holds, also when the call raised.
class Instance {
 public:
  Instance(Host& host, Ref<IUnknown> server) : host_(&host), server_(std::move(server)) {}

  // The iHX9ServerInterface.
  IUnknown* intf() const { return server_.get(); }
  // Null when the instance does not answer to the identity, which is given as for ParseGuid.
  Ref<IUnknown> Query(std::string_view identity) const;

  // Offers `size` characters and the zero byte, and raises if the module writes beyond them.
  std::string GetErrorMessageFormat(int32_t error, int32_t size = 255) const;
  std::vector<std::string> GetLastErrorParams() const;
  uint32_t TimerPeriod() const;
  void TimerProc() const;
  int32_t GetCardEventInfo(int32_t station, std::string_view card, tInterfaceEventInfo& info) const;
  int32_t GetCardAddInfo(int32_t station, int32_t type, std::string_view card,
                         std::string& add_info) const;
  int32_t SetCardAddInfo(int32_t station, int32_t type, std::string_view card,
                         std::string_view add_info) const;
  int32_t OnDoOperation(int32_t station, int32_t operation, Boolean& allow) const;
  void OnError(tInterfaceOnErrorInfo info) const;
  // `held` is what the host's string holds beforehand.
  std::string GetInterfaceInfo(int32_t type, std::string_view held = "") const;
  int32_t SetInterfaceInfo(int32_t type, std::string_view info) const;

  int32_t CloseCashShift(tInterfaceCashShiftInfo info) const;
  int32_t CloseCommonShift(tInterfaceCommonShiftInfo info) const;
  int32_t PayTransaction(tInterfacePayTransaction info) const;
  int32_t CheckTransaction(const Check& check) const;
  void OnSaveObject(HostObject object) const;
  int32_t OnPrintDocument(tInterfacePrintInfo info) const;

  // Prices `request.order` in place.
  int32_t SimpleTransaction(SimpleTransactionRequest& request) const;

 private:
  template <class Result = int32_t, class... Args>
  Result Call(size_t slot, Args... args) const {
    return CallSlot<Result>(server_.get(), slot, args...);
  }

  Host* host_;
  Ref<IUnknown> server_;
};

}  // namespace quib::sim
