// The reader: the value of one property, by its kind.
#include "runtime/format.h"
#include "runtime/text.h"
#include "streaming/collection.h"
#include "streaming/component.h"
#include "streaming/global_name_space.h"
#include "streaming/net_reader.h"
#include "streaming/settings.h"
#include "streaming/sort_collection.h"

namespace quib {
namespace {

int64_t IntegerByIdent(const PropInfo& property, std::string_view ident) {
  for (const IntegerIdent& known : property.idents) {
    if (SameText(known.name, ident)) return known.value;
  }
  throw ReadError(Format("Invalid integer ident %s", {ident}));
}

int64_t OrdinalByName(const TypeInfo& type, std::string_view name) {
  if (const std::optional<int32_t> ordinal = type.FindValue(name)) return *ordinal;
  throw ReadError(Format("Invalid enum value %s", {name}));
}

// A sub-object that is always there stays.
void DropObject(TPersistent& instance, const PropInfo& property) {
  if (property.adopt != nullptr) property.adopt(instance, nullptr);
  if (property.set != nullptr) property.set(instance, static_cast<TPersistent*>(nullptr));
}

}  // namespace

void TNetReader::ReadPropValue(TPersistent& instance, const PropInfo& property) {
  // Object properties come first because they can be read in place without a setter. The next
  // branch skips the value, which keeps the stream at the following name, and keeps wide
  // characters away from ReadPlainValue, which treats them as a failed assertion.
  if (property.type.kind == TypeKind::kClass) {
    ReadObjectProp(instance, property);
  } else if (property.set == nullptr || property.type.kind == TypeKind::kWideChar) {
    SkipValue();
  } else {
    property.set(instance, ReadPlainValue(property));
  }
}

PropValue TNetReader::ReadPlainValue(const PropInfo& property) {
  // The tag is just looked at here. Integers, characters, enumerations and sets whose tag is not
  // the expected symbolic one leave the switch and are read as a plain integer at the end.
  const TValueType tag = NextValue();
  switch (property.type.kind) {
    case TypeKind::kInteger:
      if (tag == vaIdent) return IntegerByIdent(property, ReadIdent());
      break;
    case TypeKind::kChar:
      if (tag == vaString) return PropertyType<char>::Load(ReadChar());
      break;
    case TypeKind::kEnumeration:
      // ReadIdent gives a name for the two Boolean tags as well, and the enumeration then looks it
      // up like any other.
      if (tag == vaIdent || tag == vaFalse || tag == vaTrue) {
        return OrdinalByName(property.type, ReadIdent());
      }
      break;
    case TypeKind::kSet:
      if (tag == vaSet) return PropertyType<uint32_t>::Load(ReadSet(property.type));
      break;
    case TypeKind::kInt64: return ReadInt64();
    case TypeKind::kFloat: return ReadFloat();
    case TypeKind::kDateTime:
      // An integer counts milliseconds and becomes days: 43200000 gives 0.5, which is noon. A
      // float is in days already.
      return NextIsInteger() ? ReadFloat() / kMillisecondsPerDay : ReadFloat();
    case TypeKind::kString:
      if (tag == vaWString || tag == vaUTF8String) return ReadWideString();
      return ReadString();
    case TypeKind::kMethod: return ReadMethod();
    case TypeKind::kVariant: return ReadVariant();
    case TypeKind::kWideChar:
    case TypeKind::kClass: ThrowAssertionError("the kind has a plain value");
  }
  return int64_t{ReadInteger()};
}

TMethod TNetReader::ReadMethod() {
  // The tag must be looked at before ReadIdent consumes it. Nil needs no root, but its value still
  // has to be read.
  const bool none = NextValue() == vaNil;
  const std::string name = ReadIdent();
  if (none) return {};
  Require(Root() != nullptr, "a method is named by a root component");
  return {FindMethod(*Root(), name), Root()};
}

void TNetReader::ReadObjectProp(TPersistent& instance, const PropInfo& property) {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      // Within a component tree the nil is noted, and DoFixupReferences drops what earlier reads
      // left waiting for the property. Outside of one there is no such later step, so it is
      // dropped at once.
      if (fixups_) {
        nils_.emplace_back(&instance, &property);
      } else {
        DropWaitingReferences(PropertyOf(&instance, &property));
      }
      return DropObject(instance, property);
    case vaList: {
      // The names in such a list stand among the values, so the classic form holds until the list
      // is read, whatever form surrounds it. If the property has no object, ReadProperties skips
      // the list.
      const ScopedValue classic(classic_, true);
      ReadListBegin();
      return ReadProperties(property.ObjectOf(instance));
    }
    case vaCollection: return ReadCollectionProp(instance, property.ObjectOf(instance));
    default: break;
  }
  // Without a root there is no tree in which a name could be looked up, so the component itself
  // stands here, with signature and all.
  if (Root() == nullptr) return ReadInlineComponent(instance, property);

  // The name is read before the setter is checked, so that the stream moves on in either case.
  std::string reference = ReadIdent();
  // A property that owns its object keeps it.
  if (property.set == nullptr) return;
  if (!fixups_) ThrowAssertionError("a reference stands inside a component");
  fixups_->push_back({&instance, &property, Root(), std::move(reference)});
}

void TNetReader::ReadCollectionProp(TPersistent& instance, TPersistent* object) {
  // No tag tells that a collection is itself of a class written in the classic form.
  const ScopedValue classic(classic_, classic_ || CheckReadWriteAsClassic(object));
  // ReadCollection checks the collection tag itself, whereas ReadSortCollection expects it to be
  // gone. SkipValue, for a missing object or one of another type, needs it still in place.
  if (auto* collection = dynamic_cast<TCollection*>(object)) {
    AtNextLevel([&] { ReadCollection(*collection); });
  } else if (auto* sorted = dynamic_cast<TSortCollection*>(object)) {
    CheckValue(vaCollection);
    AtNextLevel([&] { ReadSortCollection(*sorted, &instance); });
  } else {
    SkipValue();
  }
}

void TNetReader::ReadInlineComponent(TPersistent& instance, const PropInfo& property) {
  TPersistent* object = property.ObjectOf(instance);
  auto* component = dynamic_cast<TComponent*>(object);
  // A new component would have nobody to own it.
  const bool has_place = component != nullptr || (object == nullptr && property.adopt != nullptr);
  if (!has_place) ThrowInvalidPropertyValue();

  const ScopedValue classic(classic_, classic_ || CheckReadWriteAsClassic(object));
  ReadResult result = ReadRootComponent(component);
  // The result owns an object only if there was none before, and has_place has then made sure that
  // adopt exists. A component that was already there has been read in place.
  if (result.created) property.adopt(instance, std::move(result.created));
}

}  // namespace quib
