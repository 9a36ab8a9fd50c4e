#include "host/registry.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/no_destructor.h"

namespace quib {
namespace {

struct Entry {
  HostFace* face;
  int32_t number;
  bool initialized = false;
};

// Nothing is called under the lock, so an instance may be released from anywhere.
struct Registry {
  std::mutex mutex;
  std::vector<Entry> AllInterfaces;
  void (*AllInterfacesDestroied)() noexcept = nullptr;
};

Registry& TheRegistry() {
  static NoDestructor<Registry> registry;
  return *registry;
}

}  // namespace

void EnterRegistry(HostFace& face, int32_t number) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().AllInterfaces.push_back({&face, number});
}

void LeaveRegistry(HostFace& face) noexcept {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  std::erase_if(registry.AllInterfaces, [&](const Entry& entry) { return entry.face == &face; });
  const auto notify = registry.AllInterfaces.empty() ? registry.AllInterfacesDestroied : nullptr;
  lock.unlock();
  if (notify != nullptr) notify();
}

void MarkInitialized(HostFace& face) {
  const std::lock_guard lock(TheRegistry().mutex);
  for (Entry& entry : TheRegistry().AllInterfaces) {
    if (entry.face == &face) entry.initialized = true;
  }
}

Ref<iHX9ServerInterface> FindInstance(int32_t number) {
  const std::lock_guard lock(TheRegistry().mutex);
  for (const Entry& entry : TheRegistry().AllInterfaces) {
    if (entry.initialized && entry.number == number && entry.face->TryAddRef()) {
      return Ref<iHX9ServerInterface>::Adopt(entry.face);
    }
  }
  return nullptr;
}

size_t ForgetInstances() noexcept {
  const std::lock_guard lock(TheRegistry().mutex);
  return std::exchange(TheRegistry().AllInterfaces, {}).size();
}

void SetAllInterfacesDestroied(void (*procedure)() noexcept) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().AllInterfacesDestroied = procedure;
}

}  // namespace quib
