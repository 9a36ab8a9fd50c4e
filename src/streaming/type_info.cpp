#include "streaming/type_info.h"

#include <utility>

#include "runtime/checked.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace quib {

bool TypeInfo::HasValue(int32_t ordinal) const {
  return ordinal >= 0 && std::cmp_less(ordinal, value_names.size());
}

std::optional<int32_t> TypeInfo::FindValue(std::string_view value_name) const {
  for (size_t ordinal = 0; ordinal < value_names.size(); ++ordinal) {
    if (SameText(value_names[ordinal], value_name)) return Narrow<int32_t>(ordinal);
  }
  return std::nullopt;
}

std::string ManagedGetEnumName(const TypeInfo& type, int32_t value, bool raise_error) {
  if (type.kind == TypeKind::kInteger) return std::to_string(value);
  if (type.name == kBooleanType.name) value = value != 0 ? 1 : 0;
  if (type.HasValue(value)) return std::string(type.value_names[Narrow<size_t>(value)]);
  if (!raise_error) return Format("* Bad value %d *", {value});
  throw eEnumException(Format("Bad value %d for enumeration type %s", {value, type.name}));
}

}  // namespace quib
