/*
 * Wraps a manual-reset event that starts unsignalled: after Signal it stays set, so threads
 * already in Wait and those that come later all get through.
 */
#include "platform/event.h"

#include <windows.h>

#include "platform/exception.h"

namespace quib::platform {

Event::Event() : handle_(CreateEventA(nullptr, /*bManualReset=*/TRUE, FALSE, nullptr)) {
  if (handle_ == nullptr) ThrowLastOsError("Creating an event");
}

Event::~Event() { CloseHandle(handle_); }

void Event::Signal() noexcept { SetEvent(handle_); }

void Event::Wait() {
  if (WaitForSingleObject(handle_, INFINITE) != WAIT_OBJECT_0) {
    ThrowLastOsError("Waiting for an event");
  }
}

}  // namespace quib::platform
