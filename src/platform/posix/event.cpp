#include "platform/event.h"

#include <semaphore.h>

#include <cerrno>
#include <memory>

#include "platform/exception.h"

namespace quib::platform {
namespace {

sem_t* Native(void* handle) { return static_cast<sem_t*>(handle); }

}  // namespace

Event::Event() {
  auto semaphore = std::make_unique<sem_t>();
  if (sem_init(semaphore.get(), 0, 0) != 0) ThrowLastOsError("Creating an event");
  handle_ = semaphore.release();
}

Event::~Event() {
  const std::unique_ptr<sem_t> semaphore(Native(handle_));
  sem_destroy(semaphore.get());
}

void Event::Signal() noexcept { sem_post(Native(handle_)); }

void Event::Wait() {
  while (sem_wait(Native(handle_)) != 0) {
    if (errno != EINTR) ThrowLastOsError("Waiting for an event");
  }
}

}  // namespace quib::platform
