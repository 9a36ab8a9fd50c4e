#include "streaming/component.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/format.h"
#include "runtime/text.h"
#include "streaming/net_reader.h"
#include "streaming/stream_format.h"

namespace quib {
namespace {

bool IsIdentifier(std::string_view name) {
  return !IsDigit(name.front()) && std::all_of(name.begin(), name.end(), [](char c) {
    return IsDigit(c) || c == '_' || UpperCase(c) != LowerCase(c);
  });
}

}  // namespace

// A reader of another thread links to the components of the roots that it finds.
TComponent::TComponent() { PrepareLinks(); }

// Before the name and the owned components go: a lookup on another thread may be reading them.
TComponent::~TComponent() { internal::LeaveGlobalNameSpace(*this); }

void TComponent::SetName(std::string_view name) {
  if (!name.empty() && !IsIdentifier(name)) {
    throw ComponentError(Format("'%s' is not a valid component name", {name}));
  }
  const std::lock_guard lock(GlobalNameSpaceLock());
  if (owner_ != nullptr) owner_->RequireFreeName(name, *this);
  name_ = name;
}

void TComponent::RequireFreeName(std::string_view name, const TComponent& bearer) const {
  const TComponent* found = FindComponent(name);
  if (found != nullptr && found != &bearer) {
    throw ComponentError(Format("A component named %s already exists", {name}));
  }
}

TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  RequireFreeName(component->name_, *component);
  component->owner_ = this;
  return *components_.emplace_back(std::move(component));
}

// Each is destroyed once it is out of reach, outside the lock.
void TComponent::DestroyComponent(const TComponent& component) {
  std::unique_ptr<TComponent> gone;
  const std::lock_guard lock(GlobalNameSpaceLock());
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&](const auto& owned) { return owned.get() == &component; });
  if (found == components_.end()) return;
  gone = std::move(*found);
  components_.erase(found);
}

void TComponent::DestroyComponents() {
  std::vector<std::unique_ptr<TComponent>> gone;
  const std::lock_guard lock(GlobalNameSpaceLock());
  gone.swap(components_);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& component : components_) {
    if (SameText(component->name_, name)) return component.get();
  }
  return nullptr;
}

TComponent* TComponent::FindNestedComponent(std::string_view path) {
  const size_t dot = path.find(kPathSeparator);
  const std::string_view first = path.substr(0, dot);
  TComponent* found = FindComponent(first);
  if (found == nullptr && SameText(first, kRootReference)) found = this;
  if (found == nullptr || dot == std::string_view::npos) return found;
  return found->FindNestedComponent(path.substr(dot + 1));
}

void TComponent::SetParentComponent(TComponent* parent) {
  if (TComponent* old_parent = parent_.get()) old_parent->RemoveChild(*this);
  parent_ = parent;
  if (parent != nullptr) parent->children_.emplace_back(this);
}

std::vector<TComponent*> TComponent::GetChildren() const {
  std::vector<TComponent*> living;
  for (const Link<TComponent>& child : children_) {
    if (child.get() != nullptr) living.push_back(child.get());
  }
  return living;
}

void TComponent::SetChildOrder(TComponent& child, int32_t position) {
  if (child.GetParentComponent() != this) return;
  RemoveChild(child);
  position = std::clamp(position, 0, Narrow<int32_t>(children_.size()));
  children_.emplace(children_.begin() + position, &child);
}

// The links to children that are gone go with it.
void TComponent::RemoveChild(const TComponent& child) {
  std::erase_if(children_,
                [&](const auto& link) { return link.get() == &child || link.get() == nullptr; });
}

MethodCode TComponent::MethodAddress(std::string_view method_name) const {
  for (const MethodInfo& method : PublishedMethods()) {
    if (SameText(method.name, method_name)) return method.code;
  }
  return nullptr;
}

std::string_view TComponent::MethodName(MethodCode code) const {
  for (const MethodInfo& method : PublishedMethods()) {
    if (method.code == code) return method.name;
  }
  return {};
}

void TComponent::ReadState(TNetReader& reader) { reader.ReadData(*this); }

}  // namespace quib
