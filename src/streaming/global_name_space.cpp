#include "streaming/global_name_space.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/error_context.h"
#include "foundation/log.h"
#include "platform/no_destructor.h"
#include "runtime/format.h"
#include "runtime/scope.h"
#include "runtime/text.h"
#include "streaming/class_info.h"
#include "streaming/component.h"

namespace quib {
namespace {

// Guarded by GlobalNameSpaceLock().
struct NameSpace {
  std::vector<TComponent*> roots;
  std::vector<WaitingReference> waiting;  // In the order in which they came.
  // How many of them each tree holds, so that a component that holds none goes at once.
  std::unordered_map<const TComponent*, size_t> waiting_by_tree;
  uint64_t reads = 0;  // Of roots, so far.
  std::vector<uint64_t> reads_going_on;
};

// Read without the lock, to spare reads in which nothing can be due the lock. Only a thread that
// is not using the object at hand can change whether one of its references waits.
constinit std::atomic<size_t> waiting_count = 0;

NameSpace& Entries() {
  static NoDestructor<NameSpace> entries;
  return *entries;
}

template <class T>
void Release(std::vector<T>& values) {
  if (values.empty()) std::vector<T>().swap(values);
}

TComponent* FindRoot(std::string_view name) {
  if (name.empty()) return nullptr;
  for (TComponent* root : Entries().roots) {
    if (SameText(root->Name(), name)) return root;
  }
  return nullptr;
}

void EraseRoot(const TComponent& root) {
  std::erase(Entries().roots, &root);
  Release(Entries().roots);
}

// Takes out the references that `take` names.
template <class Predicate>
std::vector<WaitingReference> TakeWaiting(Predicate take) {
  NameSpace& entries = Entries();
  std::vector<WaitingReference> kept;
  std::vector<WaitingReference> taken;
  for (WaitingReference& reference : entries.waiting) {
    (take(std::as_const(reference)) ? taken : kept).push_back(std::move(reference));
  }
  entries.waiting.swap(kept);
  Release(entries.waiting);
  waiting_count = entries.waiting.size();
  for (const WaitingReference& reference : taken) {
    size_t& count = entries.waiting_by_tree[reference.tree];
    if (--count == 0) entries.waiting_by_tree.erase(reference.tree);
  }
  return taken;
}

// Nothing sets it: the object whose property it sets is gone, or the thread that read it has
// ended. So any thread may drop it, and it touches no part of the tree as it does.
bool NoneWillSet(const WaitingReference& reference) {
  return reference.instance.get() == nullptr || reference.thread.Ended();
}

// A setter may take the root away; the reference then waits on. One that cannot be set fails the
// read that made it, as it would had its root been there while that read went on. An earlier read
// is over, and what this read has made is whole: so an earlier read's reference is left unset and
// dropped, as one whose name finds nothing, and the log says why.
void SetWaitingReference(WaitingReference reference, uint64_t read) {
  TPersistent* instance = reference.instance.get();
  if (instance == nullptr) return;
  TComponent* root = FindRoot(reference.root_name);
  if (root == nullptr) return AddWaitingReference(std::move(reference));
  TComponent* target = root->FindNestedComponent(reference.name);
  const std::string_view class_name = instance->ClassName();
  try {
    reference.property->set(*instance, target);
  } catch (...) {
    if (reference.read == read) throw;
    Log(Format("The reference %s.%s of %s.%s is not set: %s",
               {reference.root_name, reference.name, class_name, reference.property->name,
                ExceptObjectMessage()}));
  }
}

}  // namespace

std::recursive_mutex& GlobalNameSpaceLock() {
  static NoDestructor<std::recursive_mutex> mutex;
  return *mutex;
}

void AddGlobalComponent(TComponent& root) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  EraseRoot(root);
  Entries().roots.push_back(&root);
}

void RemoveGlobalComponent(const TComponent& root) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  EraseRoot(root);
}

LockedRoot FindGlobalComponent(std::string_view name) {
  std::unique_lock lock(GlobalNameSpaceLock());
  TComponent* root = FindRoot(name);
  return {std::move(lock), root};
}

void ClearGlobalComponents() {
  const std::lock_guard lock(GlobalNameSpaceLock());
  std::vector<TComponent*>().swap(Entries().roots);
}

RootRead::RootRead() {
  const std::lock_guard lock(GlobalNameSpaceLock());
  number_ = ++Entries().reads;
  Entries().reads_going_on.push_back(number_);
}

RootRead::~RootRead() {
  const std::lock_guard lock(GlobalNameSpaceLock());
  std::erase(Entries().reads_going_on, number_);
  Release(Entries().reads_going_on);
}

void AddWaitingReference(WaitingReference reference) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  NameSpace& entries = Entries();
  ++entries.waiting_by_tree[reference.tree];
  entries.waiting.push_back(std::move(reference));
  waiting_count = entries.waiting.size();
}

void SetWaitingReferences(uint64_t read) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  const platform::ThreadMark thread = platform::ThreadMark::OfThisThread();
  TakeWaiting(NoneWillSet);
  // Taken out before any is set: a setter may destroy a tree, which drops the references it holds.
  const std::vector<uint64_t>& going_on = Entries().reads_going_on;
  std::vector<WaitingReference> due = TakeWaiting([&](const WaitingReference& reference) {
    return reference.thread == thread && FindRoot(reference.root_name) != nullptr &&
           (reference.read == read ||
            std::ranges::find(going_on, reference.read) == going_on.end());
  });
  size_t next = 0;
  TryFinally(
      [&] {
        for (; next < due.size(); ++next) SetWaitingReference(std::move(due[next]), read);
      },
      [&] {
        // Behind a setter that raised, the rest wait on.
        for (++next; next < due.size(); ++next) AddWaitingReference(std::move(due[next]));
      });
}

void DropWaitingReferences(const TComponent& tree) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  if (!Entries().waiting_by_tree.contains(&tree)) return;
  TakeWaiting([&](const WaitingReference& reference) { return reference.tree == &tree; });
}

void DropWaitingReferences(PropertyOf given) {
  if (waiting_count != 0) DropWaitingReferences(std::vector{given});
}

void DropWaitingReferences(std::vector<PropertyOf> given) {
  if (waiting_count == 0 || given.empty()) return;
  const std::lock_guard lock(GlobalNameSpaceLock());
  std::ranges::sort(given);
  TakeWaiting([&](const WaitingReference& reference) {
    return std::ranges::binary_search(given,
                                      PropertyOf(reference.instance.get(), reference.property));
  });
}

size_t CountWaitingReferences() {
  const std::lock_guard lock(GlobalNameSpaceLock());
  return Entries().waiting.size();
}

void ForgetGlobalReferences() {
  const std::lock_guard lock(GlobalNameSpaceLock());
  NameSpace& entries = Entries();
  std::vector<WaitingReference>().swap(entries.waiting);
  waiting_count = 0;
  std::unordered_map<const TComponent*, size_t>().swap(entries.waiting_by_tree);
}

void internal::LeaveGlobalNameSpace(const TComponent& component) {
  const std::lock_guard lock(GlobalNameSpaceLock());
  EraseRoot(component);
  DropWaitingReferences(component);
}

}  // namespace quib
