// The interfaces that the module offers the host, in slot order. The host calls them on any of its
// threads, once GetHX9ServerInterface has handed the instance out.
#pragma once

#include <array>
#include <cstdint>

#include "host/records.h"
#include "platform/unknown.h"

namespace quib {

using ErrorParams = std::array<const char*, 5>;

struct iHX9CommonInterface : IUnknown {
  static constexpr Guid kIid{
      0x5933B90E, 0x9456, 0x4043, {0xB2, 0xA9, 0xAF, 0x8A, 0x99, 0x30, 0x4C, 0xBA}};

  // Writes up to `size` characters and then a zero byte, so `buffer` must hold one more.
  virtual void QUIB_STDCALL GetErrorMessageFormat(tInterfaceError error, char* buffer,
                                                  int32_t size) = 0;
  virtual void QUIB_STDCALL GetLastErrorParams(ErrorParams& params) = 0;
  // In milliseconds.
  virtual uint32_t QUIB_STDCALL TimerPeriod() = 0;
  virtual void QUIB_STDCALL TimerProc() = 0;
  virtual tInterfaceError QUIB_STDCALL GetCardEventInfo(int32_t cash_id, HostString card_id,
                                                        tInterfaceEventInfo& info) = 0;
  virtual tInterfaceError QUIB_STDCALL GetCardAddInfo(int32_t cash_id, CardInfoType type,
                                                      HostString card_id, HostString& add_info) = 0;
  virtual tInterfaceError QUIB_STDCALL SetCardAddInfo(int32_t cash_id, CardInfoType type,
                                                      HostString card_id, HostString add_info) = 0;
  virtual tInterfaceError QUIB_STDCALL OnDoOperation(tInterfaceOpInfo& info, Boolean& allow) = 0;
  virtual void QUIB_STDCALL OnError(tInterfaceOnErrorInfo& info) = 0;
  virtual void QUIB_STDCALL GetInterfaceInfo(InterfaceInfoType type, HostString& info) = 0;
  virtual tInterfaceError QUIB_STDCALL SetInterfaceInfo(InterfaceInfoType type,
                                                        HostString info) = 0;

 protected:
  ~iHX9CommonInterface() = default;
};

struct iHX9ServerInterface : iHX9CommonInterface {
  static constexpr Guid kIid{
      0xF19A906B, 0xDD03, 0x46EB, {0x99, 0x13, 0xCB, 0x2F, 0x93, 0x1F, 0x74, 0x6F}};

  virtual tInterfaceError QUIB_STDCALL CloseCashShift(tInterfaceCashShiftInfo& info) = 0;
  virtual tInterfaceError QUIB_STDCALL CloseCommonShift(tInterfaceCommonShiftInfo& info) = 0;
  virtual tInterfaceError QUIB_STDCALL PayTransaction(tInterfacePayTransaction& info) = 0;
  virtual tInterfaceError QUIB_STDCALL CheckTransaction(tInterfaceCheckInfo& info) = 0;
  virtual void QUIB_STDCALL OnSaveObject(HostObject object) = 0;
  virtual tInterfaceError QUIB_STDCALL OnPrintDocument(tInterfacePrintInfo& info) = 0;

 protected:
  ~iHX9ServerInterface() = default;
};

struct iHX9ServerSimpleTransactionInterface : IUnknown {
  static constexpr Guid kIid{
      0xAFAE1E53, 0x2431, 0x4447, {0x9C, 0x85, 0x08, 0x66, 0xA2, 0x8E, 0x25, 0x63}};

  virtual tInterfaceError QUIB_STDCALL SimpleTransaction(TSimpleTransactionInfo& info) = 0;

 protected:
  ~iHX9ServerSimpleTransactionInterface() = default;
};

}  // namespace quib
