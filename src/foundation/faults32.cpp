#include "foundation/faults32.h"

#include "platform/boundary.h"
#include "runtime/checked.h"

namespace quib::faults32 {

size_t GetErrorInfoSize() { return Narrow<size_t>(CallForeign(entry::GetErrorInfoSize)); }

tErrorInfo* GetErrorInfoPtr() { return CallForeign(entry::GetErrorInfoPtr); }

bool ProcessErrorRec(tNewErrorInfo& report) {
  Boolean need_raise = false;
  CallForeign([&] { entry::ProcessErrorRec(&report, &need_raise, nullptr); });
  return need_raise;
}

bool ProcessFormatErrorRec(tNewErrorInfo& report, VarRecSpan arguments) {
  Boolean need_raise = false;
  const int32_t high = HighIndex(arguments);
  CallForeign(
      [&] { entry::ProcessFormatErrorRec(&report, &need_raise, nullptr, high, arguments.data()); });
  return need_raise;
}

bool NeedProcessForCode(int32_t code) {
  return CallForeign([&] { return entry::NeedProcessForCode(code); }) != 0;
}

void ExceptError(int32_t code) {
  CallForeign([&] { entry::ExceptError(code); });
}

void IgnoreError(int32_t code) {
  CallForeign([&] { entry::IgnoreError(code); });
}

void ClearErrorSpecials(int32_t code) {
  CallForeign([&] { entry::ClearErrorSpecials(code); });
}

int32_t LastError() { return CallForeign(entry::LastError); }

std::string LastErrorMessage() {
  ShortString<> message;
  CallForeign([&] { entry::LastErrorMessage(&message); });
  return std::string(message.view());
}

void CutErrorFileIfNeed() { CallForeign(entry::CutErrorFileIfNeed); }

ProtocolLevel::ProtocolLevel() { CallForeign(entry::EnterProtocolStack); }

ProtocolLevel::~ProtocolLevel() { CallForeignQuietly(entry::LeaveProtocolStack); }

}  // namespace quib::faults32
