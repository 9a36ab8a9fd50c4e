#include "streaming/settings.h"

#include <algorithm>

#include "platform/no_destructor.h"
#include "platform/thread_state.h"

namespace quib {
namespace {

struct NextMask {
  std::string text;
};

constinit thread_local TSortCollection* pseudo_collection_parent = nullptr;

}  // namespace

std::vector<const ClassInfo*>& WriteAsClassicClasses() {
  static NoDestructor<std::vector<const ClassInfo*>> classes;
  return *classes;
}

bool CheckReadWriteAsClassic(const TPersistent* object) {
  const std::vector<const ClassInfo*>& classes = WriteAsClassicClasses();
  return object != nullptr && std::any_of(classes.begin(), classes.end(), [&](const auto* type) {
           return object->ClassType().InheritsFrom(*type);
         });
}

std::string& NextWritePersistentMask() { return platform::ThreadState<NextMask>().text; }

TSortCollection*& PseudoCollectionParent() { return pseudo_collection_parent; }

}  // namespace quib
