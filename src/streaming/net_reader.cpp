/*
 * Rebuilds objects from a stream, into a given target or into new ones. In the classic format
 * names and values come from one input; otherwise names and list ends come from structure_ and
 * values from data_, and the two must be consumed in step. That is why the value of a name that
 * leads nowhere is skipped, not left. ReadInto picks the reading by the kind of object. Each entry
 * of a plain property list then goes through ReadProperty, which either finds a published property
 * or offers the name to the object's DefineProperties.
 */
#include "streaming/net_reader.h"

#include "foundation/error_context.h"
#include "foundation/faults32.h"
#include "runtime/memory_stream.h"
#include "runtime/text.h"
#include "streaming/class_registry.h"
#include "streaming/component.h"
#include "streaming/nesting.h"
#include "streaming/reports.h"
#include "streaming/sort_collection.h"

namespace quib {
namespace {

// Whether a stream may have an object of the class made. Identified items need their ident first.
bool CanAutoCreate(const ClassInfo& type) {
  return type.create != nullptr && (type.InheritsFrom(TSortCollection::Class()) ||
                                    type.InheritsFrom(tAutoCreatePersistent::Class()));
}

// Follows all of a path but its last name, which it leaves in `path`. Null when it leads nowhere.
TPersistent* FollowPath(TPersistent* instance, std::string_view& path) {
  // For Panel.Font.Size this returns the object in Font, with Size left in `path`. A step that is
  // no property, or that holds no object, ends in null.
  while (instance != nullptr) {
    const size_t dot = path.find(kPathSeparator);
    if (dot == std::string_view::npos) break;
    const PropInfo* step = instance->ClassType().FindProperty(path.substr(0, dot));
    instance = step != nullptr ? step->ObjectOf(*instance) : nullptr;
    path.remove_prefix(dot + 1);
  }
  return instance;
}

}  // namespace

ReadResult TNetReader::ReadPersistent(TPersistent* target) {
  const std::string class_name = ReadStructureStr();
  // The class name has been consumed by now, but it matters only when there is no target. A given
  // target keeps its own class, and the result does not own it.
  if (target == nullptr) return ReadNewObject(class_name);
  ReadInto(*target);
  return {target};
}

ReadResult TNetReader::ReadNewObject(std::string_view class_name) {
  const ClassInfo* type = GetClass(class_name);
  if (type == nullptr) RaiseError(err335, {class_name});
  // Components and identified items go first, as their own readers make them. CanAutoCreate judges
  // only what remains.
  if (type->InheritsFrom(TComponent::Class())) return ReadRootComponent(nullptr);
  if (type->InheritsFrom(TIdentItem::Class())) return ReadPseudoCollection(nullptr, type, nullptr);
  if (!CanAutoCreate(*type)) RaiseError(err335, {type->name});

  std::unique_ptr<TPersistent> object = type->create();
  // The object is still owned here, so an error during the read destroys it.
  ReadInto(*object);
  TPersistent* const created = object.get();
  return {created, std::move(object)};
}

void TNetReader::ReadInto(TPersistent& target) {
  if (auto* component = dynamic_cast<TComponent*>(&target)) {
    // The old children go first, so that those from the stream do not join them.
    component->DestroyComponents();
    ReadRootComponent(component);
  } else if (auto* collection = dynamic_cast<TSortCollection*>(&target)) {
    CheckValue(vaCollection);
    ReadSortCollection(*collection, nullptr);
  } else if (auto* item = dynamic_cast<TIdentItem*>(&target)) {
    ReadPseudoCollection(item, nullptr, nullptr);
  } else {
    ReadProperties(&target);
  }
}

void TNetReader::FlushBuffer() {
  structure_.GiveBackUnread();
  data_.GiveBackUnread();
}

std::string TNetReader::ReadStructureStr() {
  return classic_ ? ReadName() : std::string(structure_.ReadName());
}

bool TNetReader::TakePropListEnd() {
  StreamInput& names = classic_ ? data_ : structure_;
  // A zero byte where a name would begin ends the list. It is only peeked at, because otherwise it
  // belongs to the next name.
  if (names.PeekByte() != 0) return false;
  names.Skip(1);
  if (classic_) return true;
  // Outside the classic format the end also carries its level, which shows at once when names and
  // nesting have come apart.
  const auto level = structure_.Read<uint8_t>();
  Require(level == Level(), "a list ends at its own level");
  return true;
}

void TNetReader::ReadProperties(TPersistent* instance, ItemProperties* shared) {
  if (instance == nullptr) return SkipProperties();
  const auto nesting = NestingScope::OfValue();
  if (shared == nullptr || classic_) {
    while (!TakePropListEnd()) ReadProperty(*instance);
    return;
  }

  // The items that a stream is merged into may be of several classes.
  if (shared->item_class != &instance->ClassType()) *shared = {&instance->ClassType()};
  // Spares later items the lookup of names. If the first item lists Name, Font.Size and Tag, the
  // entries are the property Name, null and the property Tag: null marks a place that must be
  // resolved anew for each item.
  std::vector<const PropInfo*>& known = shared->by_position;
  for (size_t position = 0; !TakePropListEnd(); ++position) {
    if (position == known.size()) {
      known.push_back(ReadProperty(*instance));
    } else if (known[position] != nullptr) {
      // The name is consumed but not compared, so items of one class must list their properties in
      // the same order.
      structure_.ReadName();
      ReadKnownProperty(*instance, *known[position]);
    } else {
      const PropInfo* found = ReadProperty(*instance);
      Require(found == nullptr, "the items of a collection share their names");
    }
  }
}

const PropInfo* TNetReader::ReadProperty(TPersistent& instance) {
  const std::string path = ReadStructureStr();
  std::string_view name = path;
  TPersistent* holder = FollowPath(&instance, name);
  if (holder == nullptr) {
    SkipValue();
    return nullptr;
  }

  const PropInfo* property = holder->ClassType().FindProperty(name);
  property != nullptr ? ReadKnownProperty(*holder, *property) : ReadDefinedProperty(*holder, name);
  // Only a property of the instance itself is returned. One reached through a path belongs to
  // another object, which may differ from item to item, so it must not be remembered by position.
  return name.size() == path.size() ? property : nullptr;
}

void TNetReader::ReadKnownProperty(TPersistent& instance, const PropInfo& property) {
  // Fetched before the read, so the handler need not touch the instance.
  const std::string_view class_name = instance.ClassName();
  try {
    const faults32::ProtocolLevel protocol;
    ReadPropValue(instance, property);
  } catch (...) {
    RaiseError(err340, {property.name, class_name, ExceptObjectMessage()});
  }
}

void TNetReader::ReadDefinedProperty(TPersistent& instance, std::string_view name) {
  // DefineProperties calls back into DefineProperty or DefineBinaryProperty for what the object
  // defines, and the one with this name takes it. A name still pending afterwards was wanted by
  // none, so its value is skipped. The scope puts back the name of an outer read.
  const ScopedValue pending(pending_name_, std::string(name));
  instance.DefineProperties(*this);
  if (pending_name_) SkipValue();
}

bool TNetReader::TakePendingName(std::string_view name) {
  if (!pending_name_ || !SameText(*pending_name_, name)) return false;
  // Cleared before the value is read, so a second definition of the same name finds nothing to
  // take.
  pending_name_.reset();
  return true;
}

void TNetReader::DefineProperty(std::string_view name, const ReaderProc& read,
                                const WriterProc& /*write*/, bool /*has_data*/) {
  // Without a read procedure the name stays pending, and ReadDefinedProperty skips the value.
  if (read && TakePendingName(name)) AtNextLevel([&] { read(*this); });
}

void TNetReader::DefineBinaryProperty(std::string_view name, const StreamProc& read,
                                      const StreamProc& /*write*/, bool /*has_data*/) {
  if (!read || !TakePendingName(name)) return;
  if (NextValue() != vaBinary) {
    // Skipped before raising, so that the input stands behind the unsuitable value.
    SkipValue();
    ThrowInvalidPropertyValue();
  }
  // The procedure gets a stream of just these bytes, so however much it reads, the reader's own
  // position is not affected.
  TMemoryStream bytes(ReadBinary());
  read(bytes);
}

}  // namespace quib
