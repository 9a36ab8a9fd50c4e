// Counted references, to the module's own objects and to interfaces of other libraries.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/boundary.h"
#include "platform/unknown.h"

namespace quib {

// The base of an object that never leaves the module and lives as long as a Ref holds it.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  // True when the caller's reference is the only one.
  bool HasOneReference() const { return references_.load(std::memory_order_acquire) == 1; }

  friend void AddReference(const RefCounted* object) {
    object->references_.fetch_add(1, std::memory_order_relaxed);
  }
  friend void DropReference(const RefCounted* object) noexcept {
    if (object->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  mutable std::atomic<int32_t> references_{0};
};

inline void AddReference(IUnknown* object) {
  CallForeign([&] { object->_AddRef(); });
}

inline void DropReference(IUnknown* object) noexcept {
  CallForeignQuietly([&] { object->_Release(); });
}

// Holds one reference to a T, or nothing. T is any type for which AddReference(T*) and
// DropReference(T*) can be found.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit Ref(T* object) : object_(object) {
    if (object_ != nullptr) AddReference(object_);
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(other.Detach()) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(Ref<U> other) : object_(other.Detach()) {}

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  ~Ref() {
    if (object_ != nullptr) DropReference(object_);
  }

  // Takes over a reference that the caller already holds.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }

  // Hands the reference over to the caller.
  [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const Ref&, const Ref&) = default;

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// Asks `object` for the interface that `Interface::kIid` names. Empty when it has none.
template <class Interface>
Ref<Interface> Query(IUnknown* object) {
  void* found = nullptr;
  if (object == nullptr ||
      CallForeign([&] { return object->QueryInterface(Interface::kIid, &found); }) != 0) {
    return nullptr;
  }
  return Ref<Interface>::Adopt(static_cast<Interface*>(found));
}

}  // namespace quib
