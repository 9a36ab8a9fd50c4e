#include "platform/entry.h"
#include "platform/thread_state.h"

namespace {

constinit bool process_is_ending = false;

// exit destroys this before Detach runs; dlclose after. An atexit handler would do the same, but
// ThreadSanitizer keeps those until the process ends, when the library's code may be gone.
struct ExitWatch {
  ~ExitWatch() { process_is_ending = true; }
};

// A constructor cannot make dlopen fail, so what OnLoad throws is left to end the process. This
// body only ever runs under tests, which is where that should be loud.
[[gnu::constructor]] void Attach() {
  quib::OnLoad();
  static const ExitWatch watch;
}

[[gnu::destructor]] void Detach() {
  if (process_is_ending) return;
  quib::OnUnload();
  quib::platform::ReleaseThreadStates();
}

}  // namespace
