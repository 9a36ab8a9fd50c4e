#include "streaming/persistent.h"

#include "runtime/exceptions.h"
#include "runtime/format.h"
#include "streaming/class_info.h"

namespace quib {
namespace {

[[noreturn]] void ThrowCannotAssign(std::string_view source, const TPersistent& destination) {
  throw ConversionError(Format("Cannot assign a %s to a %s", {source, destination.ClassName()}));
}

}  // namespace

const ClassInfo& TPersistent::Class() {
  static constexpr ClassInfo kClass{"TPersistent"};
  return kClass;
}

std::string_view TPersistent::ClassName() const { return ClassType().name; }

void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) ThrowCannotAssign("nil", *this);
  source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& destination) const {
  ThrowCannotAssign(ClassName(), destination);
}

std::string TPersistent::GetNamePath() const {
  const TPersistent* owner = GetOwner();
  return (owner != nullptr ? owner->GetNamePath() + '.' : "") + std::string(ClassName());
}

const ClassInfo& tAutoCreatePersistent::Class() {
  static constexpr ClassInfo kClass =
      DescribeClass<tAutoCreatePersistent>("tAutoCreatePersistent", &TPersistent::Class, {});
  return kClass;
}

}  // namespace quib
