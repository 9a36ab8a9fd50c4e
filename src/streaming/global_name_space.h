// The program's global name space of components: the roots that a reference from another tree
// names first, as "Other.Ok" names Ok in the root Other, and the references that wait for a root to
// come into it.
//
// Everything here is guarded by one recursive lock. A root stays in the name space until it is
// removed or destroyed; its destructor takes it out under the lock before its name and its
// components go, which is all of it that a lookup or the reader reaches. What a class derived
// from TComponent adds is gone by then, so a root whose own part another thread uses is removed
// before it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/thread_state.h"
#include "streaming/persistent.h"

namespace quib {

class TComponent;
struct PropInfo;

// Recursive: a component may read another tree while it is being read. The reader holds it while it
// reads a root, and gives that root a name that no root in the name space bears.
std::recursive_mutex& GlobalNameSpaceLock();

// A root found in the name space, or nothing. It holds the lock, so the root stays in the name
// space, with its name and its components, until this is gone. Keep it no longer than needed:
// every other thread's reads of roots, and destruction of components, wait for it.
class LockedRoot {
 public:
  LockedRoot(std::unique_lock<std::recursive_mutex> lock, TComponent* root)
      : lock_(std::move(lock)), root_(root) {}

  explicit operator bool() const { return root_ != nullptr; }
  TComponent* get() const { return root_; }
  TComponent* operator->() const { return root_; }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  TComponent* root_;
};

void AddGlobalComponent(TComponent& root);
void RemoveGlobalComponent(const TComponent& root);
// Without regard to case.
LockedRoot FindGlobalComponent(std::string_view name);
// Empties the name space; the streaming's stop function calls it.
void ClearGlobalComponents();

// A reference to a root that is not in the name space when its tree is read waits. The end of a
// later read of a root on the same thread sets it, once that root is there, and only that thread:
// no other can tell whether the tree is in use or being torn down meanwhile. It waits until then,
// or until its tree's root is destroyed. A tree handed to another thread is still written by the
// reads of the thread that read it, as long as a reference of it waits. Once that thread has ended,
// or the object whose property it sets is gone, nothing sets it, and any thread drops it. A later
// read that gives the same property a value drops it too: the later value stands.
struct WaitingReference {
  Link<TPersistent> instance;  // Whose property is set.
  const PropInfo* property;
  const TComponent* tree;  // The root of the tree that holds the instance.
  std::string root_name;
  std::string name;  // Within that root.
  uint64_t read;     // The read of a root that made it, by its RootRead::number.
  // The thread that read it.
  platform::ThreadMark thread = platform::ThreadMark::OfThisThread();
};

// A read of a root, while it lives, with a number that no other read is given while the module is
// loaded. The name-space lock must be held for its whole life, so the reads that go on at once are
// nested on one thread.
class RootRead {
 public:
  RootRead();
  RootRead(const RootRead&) = delete;
  RootRead& operator=(const RootRead&) = delete;
  ~RootRead();

  uint64_t number() const { return number_; }

 private:
  uint64_t number_;
};

// A property of an object, which a read gives a value.
using PropertyOf = std::pair<const TPersistent*, const PropInfo*>;

// These take the lock themselves.
void AddWaitingReference(WaitingReference reference);
// Ends the read of a root that has the number `read`. Sets the references of this thread whose
// root is in the name space, each to the component that its name finds there or to nothing, and
// drops those of all threads that nothing will set. A reference that this read made and that
// cannot be set raises, and the rest wait on; one of a read that is over is left unset and
// dropped, and the log says why. Those of reads that still go on around this one wait for their
// own read's end.
void SetWaitingReferences(uint64_t read);
void DropWaitingReferences(const TComponent& tree);
// For a read that gives these properties values of its own. Costs nothing while none waits.
void DropWaitingReferences(std::vector<PropertyOf> given);
void DropWaitingReferences(PropertyOf given);
// Of all threads.
size_t CountWaitingReferences();
// Drops them all; the streaming's stop function calls it.
void ForgetGlobalReferences();

namespace internal {

// What a component's destructor does first.
void LeaveGlobalNameSpace(const TComponent& component);

}  // namespace internal
}  // namespace quib
