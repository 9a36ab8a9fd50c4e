// Clean-up that happens on every way out of a block.
#pragma once

#include <type_traits>
#include <utility>

namespace quib {

// Runs `action`, which must not throw, when the block is left.
template <class Action>
class [[nodiscard]] OnExit {
 public:
  explicit OnExit(Action action) : action_(std::move(action)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { action_(); }

 private:
  Action action_;
};

// Runs `body` and then, whether it threw or not, `clean_up`. Unlike the action of OnExit,
// `clean_up` may throw; its exception then takes the place of the body's.
template <class Body, class CleanUp>
void TryFinally(const Body& body, const CleanUp& clean_up) {
  try {
    body();
  } catch (...) {
    clean_up();
    throw;
  }
  clean_up();
}

// Gives a variable a value until the block is left.
template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

}  // namespace quib
