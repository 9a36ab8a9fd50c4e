// The base of every object that can be streamed. See streamable.h for how to declare one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quib {

struct ClassInfo;
class TFiler;

// An object is used by one thread at a time.
class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  static const ClassInfo& Class();
  virtual const ClassInfo& ClassType() const { return Class(); }
  std::string_view ClassName() const;

  // Makes this object a copy of `source`. Raises ConversionError when neither of them knows how.
  virtual void Assign(const TPersistent* source);
  // Tells a writer or a reader of the properties that the object has beside its published ones.
  virtual void DefineProperties(TFiler& /*filer*/) {}

  virtual TPersistent* GetOwner() const { return nullptr; }
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent& destination) const;
  // Makes what the links share now, so that making a link later only reads the object: for an
  // object that other threads link to.
  void PrepareLinks() {
    if (!lifetime_) lifetime_ = std::make_shared<char>();
  }

 private:
  template <class T>
  friend class Link;

  // Made for the first Link; the links expire with it.
  std::shared_ptr<void> lifetime_;
};

// A plain object that ReadPersistent may create from its class name, by its default constructor.
class tAutoCreatePersistent : public TPersistent {
 public:
  static const ClassInfo& Class();
  const ClassInfo& ClassType() const override { return Class(); }
};

// Points to an object without owning it, and to nothing once that object is gone.
template <class T>
class Link {
 public:
  Link() = default;
  Link(T* object) : object_(object) {
    if (object == nullptr) return;
    auto* persistent = static_cast<TPersistent*>(object);
    persistent->PrepareLinks();
    lifetime_ = persistent->lifetime_;
  }

  T* get() const { return lifetime_.expired() ? nullptr : object_; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<void> lifetime_;
};

}  // namespace quib
