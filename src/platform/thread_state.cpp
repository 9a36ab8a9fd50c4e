// A POSIX thread key serves both targets: MinGW runs its destructor for every thread that ends,
// the host's own included.
#include "platform/thread_state.h"

#include <pthread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "platform/no_destructor.h"

namespace quib::platform {
namespace {

using States = std::map<const void*, std::shared_ptr<void>>;
using StatesByAddress = std::map<const void*, std::unique_ptr<States>>;

// Owns every thread's states, so that unloading can free those of threads that still run.
struct Registry {
  std::mutex mutex;
  StatesByAddress threads;
  pthread_key_t key{};
  std::atomic<bool> has_key = false;
};

Registry& TheRegistry() {
  static NoDestructor<Registry> registry;
  return *registry;
}

void OnThreadEnd(void* states) {
  StatesByAddress::node_type ended;  // Destroyed after the lock is released.
  const std::lock_guard lock(TheRegistry().mutex);
  ended = TheRegistry().threads.extract(states);
}

States& StatesOfThisThread() {
  Registry& registry = TheRegistry();
  if (void* known = registry.has_key ? pthread_getspecific(registry.key) : nullptr) {
    return *static_cast<States*>(known);
  }
  auto owned = std::make_unique<States>();
  States* states = owned.get();
  const std::lock_guard lock(registry.mutex);
  registry.threads.emplace(states, std::move(owned));
  if (!registry.has_key) registry.has_key = pthread_key_create(&registry.key, &OnThreadEnd) == 0;
  if (!registry.has_key || pthread_setspecific(registry.key, states) != 0) throw std::bad_alloc();
  return *states;
}

}  // namespace

std::shared_ptr<void>& internal::ThreadStateEntry(const void* key) {
  return StatesOfThisThread()[key];
}

ThreadMark ThreadMark::OfThisThread() {
  struct Mark {};
  static char key;
  std::shared_ptr<void>& entry = internal::ThreadStateEntry(&key);
  if (!entry) entry = std::make_shared<Mark>();
  return ThreadMark(entry);
}

void ReleaseThreadStates() {
  Registry& registry = TheRegistry();
  if (registry.has_key.exchange(false)) pthread_key_delete(registry.key);
  StatesByAddress all;  // Destroyed after the lock is released.
  const std::lock_guard lock(registry.mutex);
  all.swap(registry.threads);
}

}  // namespace quib::platform
