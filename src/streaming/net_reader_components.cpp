// The reader: trees of components, and the references between them.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/error_context.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "streaming/class_registry.h"
#include "streaming/component.h"
#include "streaming/nesting.h"
#include "streaming/net_reader.h"

namespace quib {
namespace {

// A name that no root of the name space bears.
std::string UniqueGlobalName(const std::string& name) {
  // The plain name is tried first, then numbered ones: when Main and Main_1 are both taken, the
  // answer is Main_2. It stays free until it is set because ReadRootComponent, the caller, holds
  // the name space lock meanwhile.
  std::string unique = name;
  for (int32_t number = 1; FindGlobalComponent(unique); ++number) {
    unique = Format("%s_%d", {name, number});
  }
  return unique;
}

// Null and a class that does not descend from TComponent raise the same ReadError, so a caller may
// create a TComponent from the answer without a further check.
const ClassInfo& AsComponentClass(const ClassInfo* type, std::string_view name) {
  if (type != nullptr && type->InheritsFrom(TComponent::Class())) return *type;
  throw ReadError(Format("Class %s not found", {name}));
}

}  // namespace

void TNetReader::ReadSignature() {
  if (data_.ReadBytes(kComponentSignature.size()) != kComponentSignature) {
    throw ReadError("Invalid stream format");
  }
}

TNetReader::ComponentPrefix TNetReader::ReadPrefix() {
  ComponentPrefix prefix;
  // The byte is only peeked at. Unless all bits of the mark are set, it is left in place as the
  // beginning of the class name, and the flags stay 0.
  if ((data_.PeekByte() & kPrefixMark) == kPrefixMark) prefix.flags = data_.Read<uint8_t>();
  if (prefix.Has(ffChildPos)) prefix.child_position = ReadInteger();
  return prefix;
}

ReadResult TNetReader::ReadRootComponent(TComponent* root) {
  ReadSignature();
  // DoFixupReferences takes this lock again further down on the same thread, so it has to be a
  // recursive one.
  const std::lock_guard lock(GlobalNameSpaceLock());
  const RootRead read;
  // FindGlobalReference puts this number on each reference that it leaves waiting, which lets
  // SetWaitingReferences below address those of this read.
  const ScopedValue read_number(read_number_, read.number());
  // The root's flags and position are not used, but must be passed to reach the class name.
  ReadPrefix();
  const std::string class_name = ReadName();
  const std::string name = ReadName();

  std::unique_ptr<TComponent> created;
  if (root == nullptr) {
    created = CreateInstance<TComponent>(AsComponentClass(GetClass(class_name), class_name));
    root = created.get();
    // A new root takes the name as it stands in the stream. A given one gets a variant that is
    // still free, or keeps its own name while it is being designed.
    root->SetName(name);
  } else if (!root->State.designing) {
    root->SetName(UniqueGlobalName(name));
  }
  // A read fails at its end too, when a reference that it made cannot be set; then the rest of
  // the tree's references go as well, and a later read sets none of them on a tree that failed.
  try {
    UnderRoot(root, [&] { ReadTree(*root); });
    SetWaitingReferences(read_number_);
  } catch (...) {
    DropWaitingReferences(*root);
    throw;
  }
  return {root, std::move(created)};
}

void TNetReader::ReadTree(TComponent& root) {
  const ScopedValue lookup_root(lookup_root_, &root);
  const ScopedValue owner(owner_, &root);
  // The root stands first, so its Loaded runs before those of the components that LoadComponent
  // adds behind it.
  const ScopedValue loaded(loaded_, {Link(&root)});
  root.State.loading = true;
  {
    const ScopedValue reading(root.State.reading, true);
    ReadData(root);
  }
  // The reading flag has ended by now, while loading lasts until just before each component's own
  // Loaded. The list is taken out of the member first, so that nothing done in Loaded can change
  // it during the loop. A link that has become null is passed over.
  for (const Link<TComponent>& link : std::exchange(loaded_, {})) {
    if (TComponent* component = link.get()) {
      component->State.loading = false;
      component->Loaded();
    }
  }
}

TComponent* TNetReader::ReadComponent(TComponent* component) {
  Require(Root() != nullptr && owner_ != nullptr, "a child is read under a root");
  const auto nesting = NestingScope::OfValue();
  const ComponentPrefix prefix = ReadPrefix();
  const std::string class_name = ReadName();
  const std::string name = ReadName();

  // This is settled before ObtainComponent fills the pointer. On a failure only a component made
  // here is destroyed; one that was passed in or inherited existed before.
  const bool is_new = component == nullptr && !prefix.Has(ffInherited);
  if (component == nullptr) component = ObtainComponent(prefix, class_name, name);
  if (component == nullptr) {
    // The prefix and both names have been read, so just the properties and children remain to be
    // skipped.
    SkipComponent(false);
    return nullptr;
  }
  try {
    LoadComponent(*component, prefix, name);
  } catch (...) {
    if (is_new) owner_->DestroyComponent(*component);
    throw;
  }
  return component;
}

TComponent* TNetReader::ObtainComponent(ComponentPrefix prefix, std::string_view class_name,
                                        std::string_view name) {
  // An inherited component is looked up, any other is created and handed to the owner before its
  // properties are read. When Error accepts the failure, null tells ReadComponent to skip the
  // data.
  try {
    if (prefix.Has(ffInherited)) return &FindAncestorComponent(name);
    std::unique_ptr<TComponent> component = CreateComponent(FindComponentClass(class_name));
    component->State.is_inline = prefix.Has(ffInline);
    return &owner_->InsertComponent(std::move(component));
  } catch (...) {
    if (!Error(ExceptObjectMessage())) throw;
    return nullptr;
  }
}

void TNetReader::LoadComponent(TComponent& component, ComponentPrefix prefix,
                               std::string_view name) {
  component.State.loading = true;
  // An inherited component keeps the parent and the name that it has.
  if (!prefix.Has(ffInherited)) {
    component.SetParentComponent(parent_);
    SetName(component, name);
  }
  {
    // Inside an inline component, inherited children are looked up in that component instead of
    // the surrounding root.
    const ScopedValue lookup_root(lookup_root_,
                                  component.State.is_inline ? &component : lookup_root_);
    const ScopedValue reading(component.State.reading, true);
    CallComponentReadState ? component.ReadState(*this) : ReadData(component);
  }
  if (prefix.Has(ffChildPos)) {
    TComponent* parent = component.GetParentComponent();
    (parent != nullptr ? parent : Root())->SetChildOrder(component, prefix.child_position);
  }

  // Loaded must run once per component. The list is searched just for the two kinds that may be in
  // it already, which spares new plain components the search.
  const bool may_repeat = prefix.Has(ffInherited) || component.State.is_inline;
  const auto is_it = [&](const Link<TComponent>& link) { return link.get() == &component; };
  if (!may_repeat || std::none_of(loaded_.begin(), loaded_.end(), is_it)) {
    loaded_.emplace_back(&component);
  }
}

void TNetReader::ReadData(TComponent& component) {
  // The outermost call makes the lists and resolves them after the whole tree is read. Calls for
  // children find fixups_ set and add to the same lists, so a reference may name a component that
  // comes later in the stream.
  if (fixups_) return ReadPropertiesAndChildren(component);
  const ScopedValue fixups(fixups_, std::vector<TPropFixup>());
  const ScopedValue nils(nils_, std::vector<PropertyOf>());
  ReadPropertiesAndChildren(component);
  DoFixupReferences();
}

void TNetReader::ReadPropertiesAndChildren(TComponent& component) {
  ReadProperties(&component);
  // The owner and parent for the children are asked for after the component's own properties have
  // been read. Without a child owner, the root owns them.
  TComponent* child_owner = component.GetChildOwner();
  const ScopedValue owner(owner_, child_owner != nullptr ? child_owner : Root());
  const ScopedValue parent(parent_, component.GetChildParent());
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();
}

void TNetReader::DoFixupReferences() {
  // A component of another root stays whole only under the lock, while its link is made.
  const std::lock_guard lock(GlobalNameSpaceLock());
  // What this read gives a property stands against what earlier reads left waiting for it.
  std::vector<PropertyOf> given = std::move(nils_);
  for (const TPropFixup& fixup : *fixups_) given.emplace_back(fixup.instance.get(), fixup.property);
  // This has to precede the loop, which may itself add waiting references for the same properties.
  DropWaitingReferences(std::move(given));
  for (TPropFixup& fixup : *fixups_) {
    TPersistent* instance = fixup.instance.get();
    if (instance == nullptr) continue;
    ReferenceName(fixup.name);
    TPersistent* target = fixup.root->FindNestedComponent(fixup.name);
    if (target == nullptr) target = FindGlobalReference(fixup);
    // A target that was not found sets the property to null, also while its reference waits for
    // another root.
    fixup.property->set(*instance, target);
  }
}

// A reference that begins with a name that its own tree lacks names a component of another root.
// When that root is not in the name space yet, the reference waits for it.
TComponent* TNetReader::FindGlobalReference(const TPropFixup& fixup) {
  const size_t dot = fixup.name.find(kPathSeparator);
  if (dot == std::string::npos) return nullptr;
  const std::string root_name = fixup.name.substr(0, dot);
  // The first part of the name belongs to this tree, where the lookup has failed already, so
  // waiting would not help.
  if (fixup.root->FindComponent(root_name) != nullptr || SameText(root_name, kRootReference)) {
    return nullptr;
  }

  // With a dot as the separator, Data.Table1 gives the root name Data and the name Table1. If the
  // root exists but lacks the component, the answer is null and nothing waits.
  const std::string name = fixup.name.substr(dot + 1);
  if (const LockedRoot root = FindGlobalComponent(root_name))
    return root->FindNestedComponent(name);
  AddWaitingReference({fixup.instance, fixup.property, fixup.root, root_name, name, read_number_});
  return nullptr;
}

TComponent& TNetReader::FindAncestorComponent(std::string_view name) {
  if (TComponent* ancestor = lookup_root_->FindComponent(name)) return *ancestor;
  throw ReadError(Format("Ancestor for '%s' not found", {name}));
}

const ClassInfo& TNetReader::FindComponentClass(std::string_view class_name) {
  // The classes of the root's own fields take precedence over the registered ones.
  for (const ClassInfo* type : Root()->FieldClasses()) {
    if (SameText(type->name, class_name)) return AsComponentClass(type, class_name);
  }
  return AsComponentClass(GetClass(class_name), class_name);
}

MethodCode TNetReader::FindMethod(TComponent& root, std::string_view name) {
  const MethodCode code = root.MethodAddress(name);
  if (code == nullptr) ThrowInvalidPropertyValue();
  return code;
}

std::unique_ptr<TComponent> TNetReader::CreateComponent(const ClassInfo& type) {
  return CreateInstance<TComponent>(type);
}

void TNetReader::SetName(TComponent& component, std::string_view name) { component.SetName(name); }

}  // namespace quib
