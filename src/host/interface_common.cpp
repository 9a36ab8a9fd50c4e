#include "host/interface_common.h"

#include "foundation/self_name.h"
#include "host/registry.h"

namespace quib {

tInterfaceCommon::tInterfaceCommon(const tInterfaceClass& interface_class, int32_t number)
    : class_(interface_class), number_(number) {
  EnterRegistry(face_, number_);
}

tInterfaceCommon::~tInterfaceCommon() { LeaveRegistry(face_); }

std::string tInterfaceCommon::GetErrorMessageFormat(tInterfaceError error) const {
  return error == ierException ? "Exception \"%s\"" : "";
}

tInterfaceError tInterfaceCommon::GetCardEventInfo(int32_t, std::string_view,
                                                   tInterfaceEventInfo&) {
  return ierNotImplemented;
}

tInterfaceError tInterfaceCommon::GetCardAddInfo(int32_t, CardInfoType, std::string_view,
                                                 std::string&) {
  return ierNotImplemented;
}

tInterfaceError tInterfaceCommon::SetCardAddInfo(int32_t, CardInfoType, std::string_view,
                                                 std::string_view) {
  return ierOk;
}

tInterfaceError tInterfaceCommon::OnDoOperation(tInterfaceOpInfo&, Boolean&) { return ierOk; }

tInterfaceError tInterfaceCommon::CheckTransaction(tInterfaceCheckInfo&) {
  return ierNotImplemented;
}

tInterfaceError tInterfaceCommon::OnPrintDocument(tInterfacePrintInfo&) {
  return ierNotImplemented;
}

std::string tInterfaceCommon::GetInterfaceInfo(InterfaceInfoType type) const {
  switch (type) {
    case iiDLLVersion: return std::to_string(class_.CurrentDLLVersion());
    case iiAbout: return About();
    case iiProtocolVersion: return std::to_string(class_.CurrentProtocolVersion());
    case iiDLLName: return GetModuleSelfName();
    case iiLinkInfo: return LinkInfo();
    case iiNumber: return std::to_string(number_);
    default: return {};
  }
}

}  // namespace quib
