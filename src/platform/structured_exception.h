// The one form in which an exception may pass through another compiler's frames.
// Use Guard and CallForeign (platform/boundary.h) rather than these.
#pragma once

#include <array>
#include <cstdint>

namespace quib::platform {

// The code of an exception whose one argument is an IExceptionInfo*.
inline constexpr uint32_t kInterfacedExceptionCode = 0xE0515549;

struct StructuredException {
  uint32_t code;
  uint32_t argument_count;
  std::array<uintptr_t, 15> arguments;
};

// Raises it as non-continuable. On Windows no C++ destructor runs between here and the handler,
// so the frames up to the library's edge must own nothing.
[[noreturn]] void RaiseStructured(const StructuredException& exception);

// Runs `call(context)`. Answers true, with `*caught` filled in, when a structured exception ended
// it. `call` must own nothing, for the same reason.
bool CatchStructured(void (*call)(void*), void* context, StructuredException* caught);

template <class Call>
bool CatchStructured(Call call, StructuredException* caught) {
  return CatchStructured([](void* context) { (*static_cast<Call*>(context))(); }, &call, caught);
}

}  // namespace quib::platform
