#include "streaming/class_registry.h"

#include <map>
#include <mutex>

#include "platform/no_destructor.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace quib {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string_view, const ClassInfo*, TextLess> classes;
};

Registry& TheRegistry() {
  static NoDestructor<Registry> registry;
  return *registry;
}

}  // namespace

void RegisterClass(const ClassInfo& type) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  if (registry.classes.emplace(type.name, &type).first->second != &type) {
    throw ListError(Format("A class named %s already exists", {type.name}));
  }
}

const ClassInfo* GetClass(std::string_view name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto found = registry.classes.find(name);
  return found != registry.classes.end() ? found->second : nullptr;
}

void UnregisterAllClasses() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  registry.classes.clear();
}

}  // namespace quib
