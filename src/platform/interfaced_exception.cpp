#include "platform/interfaced_exception.h"

#include <algorithm>

namespace quib {

int32_t tInterfacedException::QueryInterface(const Guid& iid, void** result) {
  const bool known = iid == IExceptionInfo::kIid || iid == IUnknown::kIid;
  *result = known ? static_cast<IExceptionInfo*>(this) : nullptr;
  return known ? kInterfaceFound : kNoInterface;
}

const uint8_t* tInterfacedException::ClassNamePtr() const {
  // Filled on demand: a constructor cannot ask for the name of the class being built.
  const std::string_view name = ClassName().substr(0, short_class_name_.size() - 1);
  short_class_name_[0] = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), short_class_name_.begin() + 1);
  return short_class_name_.data();
}

}  // namespace quib
