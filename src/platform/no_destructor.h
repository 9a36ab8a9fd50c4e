#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace quib {

// Holds a function-local static that is never destroyed, so that nothing depends on the order of
// static destructors. Whatever memory it owns is given back by its unit's stop function.
template <class T>
class NoDestructor {
 public:
  template <class... Args>
  explicit NoDestructor(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &**this; }

 private:
  alignas(T) std::byte storage_[sizeof(T)];
};

}  // namespace quib
