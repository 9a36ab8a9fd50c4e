#pragma once

#include <atomic>
#include <cstdint>

#include "host/module_interfaces.h"

namespace quib {

class tInterfaceCommon;

// The side of an instance that the host sees. It counts the instance's references, and turns each
// call into a plain C++ one behind the exception boundary.
class HostFace final : public iHX9ServerInterface, public iHX9ServerSimpleTransactionInterface {
 public:
  explicit HostFace(tInterfaceCommon& instance) : instance_(instance) {}

  // Takes a reference, unless the last one has gone and the instance is on its way out.
  bool TryAddRef();

  int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) override;
  int32_t QUIB_STDCALL _AddRef() override;
  int32_t QUIB_STDCALL _Release() override;

 private:
  void QUIB_STDCALL GetErrorMessageFormat(tInterfaceError error, char* buffer,
                                          int32_t size) override;
  void QUIB_STDCALL GetLastErrorParams(ErrorParams& params) override;
  uint32_t QUIB_STDCALL TimerPeriod() override;
  void QUIB_STDCALL TimerProc() override;
  tInterfaceError QUIB_STDCALL GetCardEventInfo(int32_t cash_id, HostString card_id,
                                                tInterfaceEventInfo& info) override;
  tInterfaceError QUIB_STDCALL GetCardAddInfo(int32_t cash_id, CardInfoType type,
                                              HostString card_id, HostString& add_info) override;
  tInterfaceError QUIB_STDCALL SetCardAddInfo(int32_t cash_id, CardInfoType type,
                                              HostString card_id, HostString add_info) override;
  tInterfaceError QUIB_STDCALL OnDoOperation(tInterfaceOpInfo& info, Boolean& allow) override;
  void QUIB_STDCALL GetInterfaceInfo(InterfaceInfoType type, HostString& info) override;
  tInterfaceError QUIB_STDCALL CheckTransaction(tInterfaceCheckInfo& info) override;
  tInterfaceError QUIB_STDCALL OnPrintDocument(tInterfacePrintInfo& info) override;
  tInterfaceError QUIB_STDCALL SimpleTransaction(TSimpleTransactionInfo& info) override;

  // No instance can answer these otherwise.
  void QUIB_STDCALL OnError(tInterfaceOnErrorInfo&) override {}
  void QUIB_STDCALL OnSaveObject(HostObject) override {}
  tInterfaceError QUIB_STDCALL SetInterfaceInfo(InterfaceInfoType, HostString) override {
    return ierNotImplemented;
  }
  tInterfaceError QUIB_STDCALL CloseCashShift(tInterfaceCashShiftInfo&) override {
    return ierNotImplemented;
  }
  tInterfaceError QUIB_STDCALL CloseCommonShift(tInterfaceCommonShiftInfo&) override {
    return ierNotImplemented;
  }
  tInterfaceError QUIB_STDCALL PayTransaction(tInterfacePayTransaction&) override {
    return ierNotImplemented;
  }

  IUnknown* FindInterface(const Guid& iid);

  tInterfaceCommon& instance_;
  std::atomic<int32_t> references_{1};
};

}  // namespace quib
