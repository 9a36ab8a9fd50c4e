#include "host/interface_class.h"

#include "host/interface_common.h"
#include "runtime/checked.h"

namespace quib {
namespace {

constexpr tInterfaceClass kCommonClass;
constinit const tInterfaceClass* current_class = &kCommonClass;

}  // namespace

std::unique_ptr<tInterfaceCommon> tInterfaceClass::Create(int32_t number) const {
  return std::make_unique<tInterfaceCommon>(*this, number);
}

void tInterfaceClass::FillDLLInfo(tDLLInfo& info) const {
  info.DLLtype = InterfaceDLLType;
  info.DLLVersion = Narrow<uint16_t>(CurrentDLLVersion());
}

const tInterfaceClass& InterfaceClass() { return *current_class; }

void SetInterfaceClass(const tInterfaceClass& interface_class) { current_class = &interface_class; }

}  // namespace quib
