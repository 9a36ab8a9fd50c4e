#include "foundation/error_context.h"

#include <algorithm>

#include "foundation/faults32.h"
#include "platform/boundary.h"
#include "runtime/text.h"

namespace quib {
namespace {

constinit size_t ErrorInfoSize = 0;

}  // namespace

void StartErrors() { ErrorInfoSize = faults32::GetErrorInfoSize(); }

SavedErrorInfo::SavedErrorInfo() : context_(reinterpret_cast<char*>(faults32::GetErrorInfoPtr())) {
  if (context_ != nullptr) copy_.assign(context_, context_ + ErrorInfoSize);
}

SavedErrorInfo::~SavedErrorInfo() { std::copy(copy_.begin(), copy_.end(), context_); }

std::string ExceptObjectMessage() {
  const std::exception_ptr handled = std::current_exception();
  return handled ? Describe(handled).message : std::string();
}

bool IsExceptionClassName(const std::exception_ptr& exception, std::string_view name) {
  return exception && SameText(Describe(exception).class_name, name);
}

bool SafeGetInterface(IUnknown* object, const Guid& iid, void** result) noexcept {
  *result = nullptr;
  bool found = false;
  if (object != nullptr) {
    CallForeignQuietly([&] { found = object->QueryInterface(iid, result) == kInterfaceFound; });
  }
  return found;
}

}  // namespace quib
