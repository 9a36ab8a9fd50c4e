// The writer: one property, by its kind.
#include "foundation/faults32.h"
#include "streaming/collection.h"
#include "streaming/component.h"
#include "streaming/net_writer.h"
#include "streaming/reports.h"
#include "streaming/sort_collection.h"

namespace quib {
namespace {

// Whether the object's properties simply join those of its owner, under its path.
bool IsPlain(const TPersistent& object) {
  const ClassInfo& type = object.ClassType();
  return !type.InheritsFrom(TComponent::Class()) && !type.InheritsFrom(TCollection::Class()) &&
         !type.InheritsFrom(TSortCollection::Class());
}

}  // namespace

void TNetWriter::WriteProperty(TPersistent& instance, const PropInfo& property) {
  if (!property.stored && !ForXML) return;
  try {
    const faults32::ProtocolLevel protocol;
    WritePropValue(instance, property);
  } catch (...) {
    RaiseError(err323, {instance.ClassName(), property.name});
  }
  TraceStreaming("Writed property %s position=%d", {property.name, DataPosition()});
}

void TNetWriter::WritePropValue(TPersistent& instance, const PropInfo& property) {
  switch (property.type.kind) {
    case TypeKind::kInteger:
    case TypeKind::kChar:
    case TypeKind::kEnumeration:
    case TypeKind::kSet: return WriteOrdProp(instance, property);
    case TypeKind::kFloat:
    case TypeKind::kDateTime: return WriteFloatProp(instance, property);
    case TypeKind::kString: return WriteStrProp(instance, property);
    case TypeKind::kClass: return WriteObjectProp(instance, property);
    case TypeKind::kMethod: return WriteMethodProp(instance, property);
    case TypeKind::kVariant: {
      const auto value = property.Get<Variant>(instance);
      if (BeginProperty(property, value.IsEmpty())) WriteVariant(value);
      return;
    }
    case TypeKind::kInt64: {
      const auto value = property.Get<int64_t>(instance);
      if (BeginProperty(property, value == 0)) WriteInteger(value);
      return;
    }
    case TypeKind::kWideChar: return;
  }
}

bool TNetWriter::BeginProperty(const PropInfo& property, bool is_default) {
  if (is_default && !WriteAllProperties) return false;
  WritePropName(property.name);
  return true;
}

int32_t TNetWriter::getOrdPropValue(TPersistent& instance, const PropInfo& property) {
  return Narrow<int32_t>(property.Get<int64_t>(instance));
}

void TNetWriter::WriteOrdProp(TPersistent& instance, const PropInfo& property) {
  const int32_t ordinal = getOrdPropValue(instance, property);
  if (!BeginProperty(property, ordinal == property.default_ordinal)) return;

  const TypeKind kind = property.type.kind;
  if (kind == TypeKind::kEnumeration) {
    WriteEnum(instance, property, ordinal);
  } else if (kind == TypeKind::kChar && !ForXML) {
    WriteChar(static_cast<char>(Narrow<uint8_t>(ordinal)));
  } else if (kind == TypeKind::kSet && WriteEnums()) {
    WriteSet(property.type, LowBits<uint32_t>(ordinal));
  } else {
    WriteInteger(ordinal);
  }
}

void TNetWriter::WriteEnum(TPersistent& instance, const PropInfo& property, int32_t ordinal) {
  const bool by_name = WriteEnums();
  const std::string name = ManagedGetEnumName(property.type, ordinal, by_name);
  if (by_name || name == "True" || name == "False") return WriteIdent(name);

  WriteInteger(ordinal);
  if (!property.type.HasValue(ordinal)) {
    ProcessError(err322, {property.type.name, ordinal, instance.ClassName(), property.name});
  }
}

void TNetWriter::WriteFloatProp(TPersistent& instance, const PropInfo& property) {
  const auto value = property.Get<long double>(instance);
  if (!BeginProperty(property, value == 0)) return;
  if (property.type.kind == TypeKind::kDateTime && WriteForIntDate) {
    WriteInteger(RoundToInt64(value * kMillisecondsPerDay));
  } else {
    WriteFloat(value);
  }
}

std::string TNetWriter::getStrPropValue(TPersistent& instance, const PropInfo& property) {
  return ToNarrowText(property.get(instance));
}

void TNetWriter::WriteStrProp(TPersistent& instance, const PropInfo& property) {
  const std::string text = getStrPropValue(instance, property);
  if (BeginProperty(property, text.empty())) WriteString(text);
}

void TNetWriter::WriteMethodProp(TPersistent& instance, const PropInfo& property) {
  const MethodCode code = property.Get<TMethod>(instance).code;
  const std::string_view name = Root() != nullptr ? Root()->MethodName(code) : "";
  const bool is_default = Root() != nullptr ? name.empty() : code == nullptr;
  if (is_default && !WriteAllProperties) return;
  if (OnWriteMethodProp) return OnWriteMethodProp(*this, instance, property);

  Require(is_default || Root() != nullptr, "a method is named by a root component");
  WritePropName(property.name);
  is_default ? WriteValue(vaNil) : WriteIdent(name);
}

void TNetWriter::WriteObjectProp(TPersistent& instance, const PropInfo& property) {
  TPersistent* object = property.ObjectOf(instance);
  if (object == nullptr) {
    if (BeginProperty(property, true)) WriteValue(vaNil);
    return;
  }

  const ScopedValue mask(mask_, GetSubMask(UpperCase(property.name)));
  const auto* component = dynamic_cast<TComponent*>(object);
  const bool turns_classic = !classic_ && CheckReadWriteAsClassic(object);
  if (component != nullptr && Root() != nullptr) {
    const std::string reference = ReferenceTo(*component);
    if (reference.empty()) return;
    WritePropName(property.name);
    WriteIdent(reference);
  } else if (IsPlain(*object) && !turns_classic) {
    const ScopedValue path(path_, path_ + std::string(property.name) + kPathSeparator);
    WriteProperties(*object);
  } else {
    WritePropName(property.name);
    const ScopedValue classic(classic_, classic_ || turns_classic);
    WriteObjectValue(*object);
  }
}

// An object that is one value, with lists of its own.
void TNetWriter::WriteObjectValue(TPersistent& object) {
  const ScopedValue path(path_, "");
  if (auto* component = dynamic_cast<TComponent*>(&object)) {
    component->State.is_inline = true;
    WriteDescendent(*component);
  } else if (auto* collection = dynamic_cast<TCollection*>(&object)) {
    AtNextLevel([&] { WriteCollection(*collection); });
  } else if (auto* sorted = dynamic_cast<TSortCollection*>(&object)) {
    AtNextLevel([&] { WriteSortCollection(*sorted); });
  } else {
    WriteItem(object);
  }
}

}  // namespace quib
