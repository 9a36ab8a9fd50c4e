#include <cstdlib>

#include "platform/entry.h"
#include "platform/thread_state.h"

namespace {

constinit bool process_is_ending = false;

// A constructor cannot make dlopen fail, so what OnLoad throws is left to end the process. This
// body only ever runs under tests, which is where that should be loud.
[[gnu::constructor]] void Attach() {
  quib::OnLoad();
  // exit runs this handler before Detach; dlclose runs it after.
  std::atexit([] { process_is_ending = true; });
}

[[gnu::destructor]] void Detach() {
  if (process_is_ending) return;
  quib::OnUnload();
  quib::platform::ReleaseThreadStates();
}

}  // namespace
