// Named objects that form two trees: owners, which free them and keep their names apart, and
// parents, inside whose block a stream holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "streaming/global_name_space.h"
#include "streaming/streamable.h"

namespace quib {

class TNetReader;

QUIB_EXCEPTION(ComponentError, Exception);

struct ComponentState {
  bool loading = false;  // From its block in the stream until the whole tree is read.
  bool reading = false;
  bool writing = false;
  bool designing = false;  // Keeps its own name when it is read as a root.
  bool is_inline = false;  // A tree of its own, inside another object's stream.
};

class TComponent : public TPersistent {
 public:
  QUIB_STREAMABLE(TComponent, TPersistent)

  TComponent();
  // Takes the component out of the global name space first.
  ~TComponent() override;

  ComponentState State;

  // A lookup in the global name space may read the names and the owned components of a root and of
  // what it owns, on another thread; so these change under the name space's lock.

  const std::string& Name() const { return name_; }
  // Raises ComponentError unless the name is empty, or an identifier that the owner has free.
  void SetName(std::string_view name);

  TComponent* Owner() const { return owner_; }
  TPersistent* GetOwner() const override { return owner_; }
  std::string GetNamePath() const override { return name_; }

  // Takes the component over. Raises ComponentError when its name is taken.
  TComponent& InsertComponent(std::unique_ptr<TComponent> component);
  void DestroyComponent(const TComponent& component);
  void DestroyComponents();
  // Among the owned components, without regard to case.
  TComponent* FindComponent(std::string_view name) const;
  // Follows a path such as "Panel.Button". The name "Owner" stays where it is.
  TComponent* FindNestedComponent(std::string_view path);

  TComponent* GetParentComponent() const { return parent_.get(); }
  // The component becomes the parent's last child.
  virtual void SetParentComponent(TComponent* parent);
  virtual std::vector<TComponent*> GetChildren() const;
  // A position outside the children means the nearest end.
  virtual void SetChildOrder(TComponent& child, int32_t position);
  // Who becomes the parent and the owner of the children that are read; no owner means the root.
  virtual TComponent* GetChildParent() { return this; }
  virtual TComponent* GetChildOwner() { return nullptr; }

  // What a root offers its tree: methods for method properties, and classes that need not be
  // registered.
  virtual std::span<const MethodInfo> PublishedMethods() const { return {}; }
  virtual std::vector<const ClassInfo*> FieldClasses() const { return {}; }
  // Null and empty for a method that is not published.
  MethodCode MethodAddress(std::string_view method_name) const;
  std::string_view MethodName(MethodCode code) const;

  // Reads the component's block when the reader is set to CallComponentReadState.
  virtual void ReadState(TNetReader& reader);
  // Called when the whole tree is read and its references are set.
  virtual void Loaded() {}

 private:
  void RequireFreeName(std::string_view name, const TComponent& bearer) const;
  void RemoveChild(const TComponent& child);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> components_;
  Link<TComponent> parent_;
  std::vector<Link<TComponent>> children_;
};

}  // namespace quib
