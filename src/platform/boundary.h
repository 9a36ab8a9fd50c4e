// The barrier at each edge of the module.
//
// A C++ exception cannot unwind through another compiler's frames, and a foreign exception skips
// C++ destructors. So everything that is called from outside runs in Guard, and every call to the
// outside runs in CallForeign.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "platform/foreign_calls.h"
#include "platform/interfaced_exception.h"
#include "platform/structured_exception.h"

namespace quib {

struct ExceptionDescription {
  int32_t code = tInterfacedException::kNoErrorCode;
  std::string class_name;
  std::string message;
  const void* raised_at = nullptr;
};

// Describes any exception; one that tells nothing about itself reads "Unknown exception".
ExceptionDescription Describe(const std::exception_ptr& exception);

// An exception raised by the host or a companion library, on its way through our frames. It holds
// its own copy of the code and the texts, so it may be carried to another thread.
class ForeignException final : public tInterfacedException {
 public:
  explicit ForeignException(const platform::StructuredException& record);

  const platform::StructuredException& record() const { return record_; }
  // False when the record points to an object that only lived on the thread that raised it.
  bool RecordIsValidHere() const;

  std::string_view ClassName() const override { return description_.class_name; }
  int32_t QUIB_REGISTER GetErrorCode() const override { return description_.code; }

 private:
  ForeignException(const platform::StructuredException& record, ExceptionDescription description);

  platform::StructuredException record_;
  ExceptionDescription description_;
  uint32_t thread_;
};

namespace internal {
platform::StructuredException PrepareToLeave() noexcept;
[[noreturn]] void ThrowArrived(const platform::StructuredException& record);
}  // namespace internal

// Runs the body of an exported function, interface method or callback. What the body throws
// unwinds all its frames and then leaves as a structured exception: a foreign one as it came, any
// other with kInterfacedExceptionCode and an IExceptionInfo* that stays valid until this thread
// raises again or ends.
//
// Must be the function's only statement, and `body` must capture by reference.
template <class Body>
std::invoke_result_t<Body> Guard(Body body) {
  static_assert(std::is_trivially_destructible_v<Body>);
  platform::StructuredException leaving;
  try {
    return body();
  } catch (...) {
    leaving = internal::PrepareToLeave();
  }
  platform::RaiseStructured(leaving);
}

// Guard for a thread that a companion library lends to the module's code, which `calls` has
// counted from before the module's code began: from the callback's first statement, or from before
// the task was started. Takes the thread off the count as the last thing that the module's code
// does, once the body has returned or just before the raise, so that unloading also waits for the
// guard's own work.
//
// Must be the function's last statement, and `body` must capture by reference.
template <class Body>
void GuardCounted(platform::ForeignCalls& calls, Body body) {
  static_assert(std::is_trivially_destructible_v<Body>);
  static_assert(std::is_void_v<std::invoke_result_t<Body>>);
  platform::StructuredException leaving;
  try {
    body();
    calls.Leave();
    return;
  } catch (...) {
    leaving = internal::PrepareToLeave();
  }
  calls.Leave();
  platform::RaiseStructured(leaving);
}

// Makes one call to the host or a companion library. What the callee raises is thrown as a
// ForeignException; an exception of ours that left through a callback comes back as itself.
//
// `call` must do nothing but make the call: prepare its arguments outside.
template <class Call>
std::invoke_result_t<Call> CallForeign(Call call) {
  using Result = std::invoke_result_t<Call>;
  if constexpr (std::is_void_v<Result>) {
    platform::StructuredException caught;
    if (platform::CatchStructured(call, &caught)) internal::ThrowArrived(caught);
  } else {
    static_assert(std::is_trivially_copyable_v<Result>);
    Result result{};
    CallForeign([&] { result = call(); });
    return result;
  }
}

// CallForeign for destructors, which have nobody to tell: what the callee raises is dropped.
template <class Call>
void CallForeignQuietly(Call call) noexcept {
  platform::StructuredException dropped;
  platform::CatchStructured(call, &dropped);
}

}  // namespace quib
