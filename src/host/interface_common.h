// The base of the module's interface objects, with a default answer to everything the host asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host_access.h"
#include "host/host_face.h"
#include "host/interface_class.h"

namespace quib {

// A subclass overrides plain C++: the host calls on any of its threads, several at once, and what
// an override throws reaches the host as an exception. The instance lives while the host holds one
// of its interfaces, and is destroyed on whichever thread lets go last.
//
//   class MyInterface : public tInterfaceCommon, public OffersServerInterface { ... };
class tInterfaceCommon {
 public:
  // The new instance has one reference, its creator's.
  tInterfaceCommon(const tInterfaceClass& interface_class, int32_t number);
  tInterfaceCommon(const tInterfaceCommon&) = delete;
  tInterfaceCommon& operator=(const tInterfaceCommon&) = delete;
  virtual ~tInterfaceCommon();

  // The number under which the host asked for this instance.
  int32_t Number() const { return number_; }
  HostFace& face() { return face_; }
  // The host, asked in this instance's name.
  HostAccess host() { return HostAccess(&face_); }

  // Runs once, before the host gets the instance. When it fails or raises, the instance is gone
  // before the host can ask it for the error's text.
  virtual tInterfaceError Initialize() { return ierOk; }

  // The pattern of an error's text, which the host fills from LastErrorParams.
  virtual std::string GetErrorMessageFormat(tInterfaceError error) const;
  const std::array<std::string, 5>& LastErrorParams() const { return last_error_params_; }

  // In milliseconds.
  virtual uint32_t TimerPeriod() const { return 0; }
  virtual void TimerProc() {}

  virtual tInterfaceError GetCardEventInfo(int32_t cash_id, std::string_view card_id,
                                           tInterfaceEventInfo& info);
  // `add_info` starts empty. Left so, or on an exception, the host's string keeps what it held.
  virtual tInterfaceError GetCardAddInfo(int32_t cash_id, CardInfoType type,
                                         std::string_view card_id, std::string& add_info);
  virtual tInterfaceError SetCardAddInfo(int32_t cash_id, CardInfoType type,
                                         std::string_view card_id, std::string_view add_info);
  virtual tInterfaceError OnDoOperation(tInterfaceOpInfo& info, Boolean& allow);
  virtual tInterfaceError CheckTransaction(tInterfaceCheckInfo& info);
  virtual tInterfaceError OnPrintDocument(tInterfacePrintInfo& info);

  virtual std::string About() const { return {}; }
  virtual std::string LinkInfo() const { return {}; }
  // Empty for a kind that has no answer.
  std::string GetInterfaceInfo(InterfaceInfoType type) const;

 protected:
  std::array<std::string, 5> last_error_params_;

 private:
  const tInterfaceClass& class_;
  const int32_t number_;
  HostFace face_{*this};
};

// A subclass that also derives from this answers iHX9ServerInterface, as it must to be attached.
class OffersServerInterface {};

// A subclass that also derives from this answers iHX9ServerSimpleTransactionInterface.
class OffersSimpleTransactions {
 public:
  virtual tInterfaceError SimpleTransaction(TSimpleTransactionInfo& info) = 0;

 protected:
  ~OffersSimpleTransactions() = default;
};

}  // namespace quib
