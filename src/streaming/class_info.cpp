#include "streaming/class_info.h"

#include "runtime/text.h"

namespace quib {

TPersistent* PropInfo::ObjectOf(const TPersistent& instance) const {
  return type.kind == TypeKind::kClass && get != nullptr ? Get<TPersistent*>(instance) : nullptr;
}

bool PropInfo::IsStoredIn(const TPersistent& instance) const {
  return stored && (stored_if == nullptr || stored_if(instance));
}

bool ClassInfo::InheritsFrom(const ClassInfo& ancestor) const {
  return this == &ancestor || (parent != nullptr && parent().InheritsFrom(ancestor));
}

PropList ClassInfo::Properties() const {
  PropList list = parent != nullptr ? parent().Properties() : PropList();
  for (const PropInfo& property : own_properties) list.push_back(&property);
  return list;
}

const PropInfo* ClassInfo::FindProperty(std::string_view property_name) const {
  for (const PropInfo& property : own_properties) {
    if (SameText(property.name, property_name)) return &property;
  }
  return parent != nullptr ? parent().FindProperty(property_name) : nullptr;
}

}  // namespace quib
