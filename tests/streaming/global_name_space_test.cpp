#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/log.h"
#include "runtime/scope.h"
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using GlobalNameSpace = StreamingTest;

// Longer than a string keeps inside itself, so that a name that is gone has been freed.
constexpr const char* kRootName = "OtherFormWithALongName";

std::unique_ptr<TForm> MakeRoot() {
  auto root = std::make_unique<TForm>();
  root->SetName(kRootName);
  root->AddControl("Ok", *root);
  return root;
}

// A form whose Buddy is the Ok of `root`.
Listing ReferringTo(TForm& root) {
  TForm form;
  form.Buddy = dynamic_cast<TControl*>(root.FindComponent("Ok"));
  return Write(form);
}

// Runs `body` on a thread of its own until `main` returns.
template <class Body, class Main>
void Alongside(const Body& body, const Main& main) {
  std::atomic<bool> done = false;
  std::thread other([&] {
    while (!done) {
      body();
      std::this_thread::yield();
    }
  });
  main();
  done = true;
  other.join();
}

TEST_F(GlobalNameSpace, ARootLeavesBeforeItIsTornDown) {
  std::atomic<int> found = 0;
  std::atomic<int> broken = 0;
  Alongside(
      [&] {
        if (auto root = FindGlobalComponent(kRootName)) {
          const bool whole =
              root->Name() == kRootName && root->FindNestedComponent("Ok") != nullptr;
          ++(whole ? found : broken);
        }
      },
      [&] {
        // Roots of that name come and go, destroyed without being removed first, each once it has
        // been found, while the other thread is looking again.
        for (int round = 0; round < 2000; ++round) {
          const std::unique_ptr<TForm> root = MakeRoot();
          const int before = found;
          AddGlobalComponent(*root);
          for (int spin = 0; found == before && spin < 1000; ++spin) std::this_thread::yield();
        }
      });
  EXPECT_GT(found, 0);
  EXPECT_EQ(broken, 0);
}

TEST_F(GlobalNameSpace, AReferenceWaitsForTheThreadThatReadIt) {
  const std::unique_ptr<TForm> other = MakeRoot();
  const Listing referring = ReferringTo(*other);
  const auto early = CheckedCast<TForm>(Read(nullptr, referring).created);
  std::thread([&] {
    AddGlobalComponent(*other);
    Read(nullptr, referring);
  }).join();
  EXPECT_EQ(early->Buddy.get(), nullptr);
  Read(nullptr, referring);
  EXPECT_EQ(early->Buddy.get(), other->FindComponent("Ok"));
}

// Reads for the network kernel run in tasks, each on a thread of its own that ends, and the system
// gives a thread id again once its thread has ended.
TEST_F(GlobalNameSpace, AReferenceOfAThreadThatEndedIsSetByNoOther) {
  const std::unique_ptr<TForm> other = MakeRoot();
  const Listing referring = ReferringTo(*other);
  TForm empty;
  const Listing plain = Write(empty);
  std::unique_ptr<TForm> tree;
  std::thread::id reader;
  std::thread([&] {
    tree = CheckedCast<TForm>(Read(nullptr, referring).created);
    reader = std::this_thread::get_id();
  }).join();

  // Later threads read an unrelated stream while this one, which holds the tree now, uses it.
  AddGlobalComponent(*other);
  int with_readers_id = 0;
  const TControl* buddy = nullptr;
  for (int round = 0; round < 20 && buddy == nullptr; ++round) {
    std::atomic<bool> done = false;
    std::thread later([&] {
      with_readers_id += std::this_thread::get_id() == reader ? 1 : 0;
      Read(nullptr, plain);
      done = true;
    });
    while (!done && buddy == nullptr) buddy = tree->Buddy.get();
    later.join();
  }
  EXPECT_EQ(tree->Buddy.get(), nullptr) << with_readers_id << " later threads had the reader's id";
}

TEST_F(GlobalNameSpace, NoReferenceIsKeptThatNothingWillSet) {
  // A root that lives on and is read again and again on threads that end, as the kernel's tasks
  // are, with references in it and in a child of it to a root that never comes.
  const std::unique_ptr<TForm> absent = MakeRoot();
  TForm form;
  form.Buddy = dynamic_cast<TControl*>(absent->FindComponent("Ok"));
  form.AddControl("Child", form).Buddy = form.Buddy;
  const Listing listing = Write(form);
  for (int round = 0; round < 20; ++round) std::thread([&] { Read(&form, listing); }).join();
  // The last read's two are left until the end of a read looks again.
  EXPECT_EQ(CountWaitingReferences(), 2);
  TForm empty;
  const Listing plain = Write(empty);
  Read(nullptr, plain);
  EXPECT_EQ(CountWaitingReferences(), 0);

  // The child's object is gone, though the thread that read it goes on.
  Read(&form, listing);
  form.DestroyComponents();
  std::thread([&] { Read(nullptr, plain); }).join();
  EXPECT_EQ(CountWaitingReferences(), 1);
}

TEST_F(GlobalNameSpace, AReferenceWhoseObjectIsGoneIsDroppedWhileItsThreadGoesOn) {
  const std::unique_ptr<TForm> absent = MakeRoot();
  TForm form;
  form.AddControl("Child", form).Buddy = dynamic_cast<TControl*>(absent->FindComponent("Ok"));
  const Listing listing = Write(form);
  TForm empty;
  const Listing plain = Write(empty);
  // Each read of the form destroys the child that the last one made, outside the lock, while the
  // other thread's reads drop that child's reference.
  Alongside([&] { Read(nullptr, plain); },
            [&] {
              for (int round = 0; round < 2000; ++round) {
                Read(&form, listing);
                EXPECT_EQ(CheckedCast<TControl>(form.FindComponent("Child"))->Buddy.get(), nullptr);
              }
            });
  EXPECT_LE(CountWaitingReferences(), 1);
}

struct TLabel : TComponent {
  QUIB_STREAMABLE(TLabel, TComponent)
};

// A root "Other" whose Ok a Buddy cannot hold.
std::unique_ptr<TComponent> LabelsNamedOther() {
  auto labels = std::make_unique<TComponent>();
  labels->SetName("Other");
  labels->InsertComponent(std::make_unique<TLabel>()).SetName("Ok");
  return labels;
}

TEST_F(GlobalNameSpace, AReferenceThatCannotBeSetFailsNoOtherRead) {
  const TempFolder folder;
  SetLogName(folder.Path("quib.log"));
  const OnExit log_off([] { SetLogName(""); });
  const std::unique_ptr<TForm> other = MakeRoot();
  other->SetName("Other");
  const std::unique_ptr<TForm> second = MakeRoot();
  second->SetName("Second");
  const auto early = CheckedCast<TForm>(Read(nullptr, ReferringTo(*other)).created);
  const auto later = CheckedCast<TForm>(Read(nullptr, ReferringTo(*second)).created);

  const std::unique_ptr<TComponent> labels = LabelsNamedOther();
  AddGlobalComponent(*labels);
  AddGlobalComponent(*second);
  TForm valid;
  valid.Width = 42;
  const Listing unrelated = Write(valid);
  const auto read = CheckedCast<TForm>(Read(nullptr, unrelated).created);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width, 42);
  EXPECT_EQ(early->Buddy.get(), nullptr);
  EXPECT_EQ(later->Buddy.get(), second->FindComponent("Ok"));
  EXPECT_THAT(ReadWholeFile(folder.Path("quib.log")),
              testing::HasSubstr("The reference Other.Ok of TForm.Buddy is not set: "
                                 "Invalid class typecast\r\n"));

  // It is dropped, as one whose name finds nothing: an Other that fits comes too late for it.
  RemoveGlobalComponent(*labels);
  AddGlobalComponent(*other);
  Read(nullptr, unrelated);
  EXPECT_EQ(early->Buddy.get(), nullptr);
  EXPECT_EQ(CountWaitingReferences(), 0);
}

// A root that brings another into the name space as it is loaded.
struct TArrival : TForm {
  QUIB_STREAMABLE(TArrival, TForm)

  TComponent* arriving = nullptr;
  void Loaded() override { AddGlobalComponent(*arriving); }
};

TEST_F(GlobalNameSpace, AReferenceThatCannotBeSetFailsTheReadOfItsOwnTree) {
  const std::unique_ptr<TForm> other = MakeRoot();
  other->SetName("Other");
  const std::unique_ptr<TComponent> labels = LabelsNamedOther();
  TArrival tree;
  tree.Buddy = dynamic_cast<TControl*>(other->FindComponent("Ok"));
  const Listing listing = Write(tree);
  tree.arriving = labels.get();
  // Whether the root comes while the tree is read, or is there before.
  EXPECT_THROW(Read(&tree, listing), InvalidCastError);
  EXPECT_THROW(Read(&tree, listing), InvalidCastError);
}

// A read that fails at its end, for a reference that it made, takes the other references of its
// tree with it, as a read that fails on the way does: no later read sets one on that tree.
TEST_F(GlobalNameSpace, AReadThatFailsAtItsEndTakesItsReferencesWithIt) {
  const std::unique_ptr<TForm> other = MakeRoot();
  other->SetName("Other");
  const std::unique_ptr<TForm> second = MakeRoot();
  second->SetName("Second");
  const std::unique_ptr<TComponent> labels = LabelsNamedOther();
  TArrival written;
  written.Buddy = dynamic_cast<TControl*>(other->FindComponent("Ok"));
  written.AddControl("Child", written).Buddy = dynamic_cast<TControl*>(second->FindComponent("Ok"));
  const Listing listing = Write(written);

  TArrival tree;
  tree.arriving = labels.get();
  EXPECT_THROW(Read(&tree, listing), InvalidCastError);
  EXPECT_EQ(CountWaitingReferences(), 0);
  AddGlobalComponent(*second);
  TForm unrelated;
  Read(nullptr, Write(unrelated));
  const auto* child = dynamic_cast<TControl*>(tree.FindComponent("Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Buddy.get(), nullptr);
}

// A root read again and again, as a host's thread may: each read's value for a property stands
// against those of the reads before it, and only the latest one's reference waits.
TEST_F(GlobalNameSpace, ALaterReadGivesAPropertyItsValue) {
  const std::unique_ptr<TForm> other = MakeRoot();
  const Listing referring = ReferringTo(*other);
  TForm form;
  for (int round = 0; round < 50; ++round) Read(&form, referring);
  EXPECT_EQ(CountWaitingReferences(), 1);

  TForm without_buddy;
  Read(&form, Write(without_buddy));
  EXPECT_EQ(CountWaitingReferences(), 0);
  AddGlobalComponent(*other);
  Read(nullptr, Write(without_buddy));
  EXPECT_EQ(form.Buddy.get(), nullptr);
}

// A read of the same root that says nothing of the property does not fail for an earlier read's
// reference: that read is over.
TEST_F(GlobalNameSpace, AnEarlierReadsReferenceThatCannotBeSetFailsNoLaterReadOfItsTree) {
  const std::unique_ptr<TForm> other = MakeRoot();
  other->SetName("Other");
  TForm form;
  Read(&form, ReferringTo(*other));
  const std::unique_ptr<TComponent> labels = LabelsNamedOther();
  AddGlobalComponent(*labels);
  TComponent nothing_of_buddy;
  EXPECT_NO_THROW(Read(&form, Write(nothing_of_buddy)));
  EXPECT_EQ(form.Buddy.get(), nullptr);
  EXPECT_EQ(CountWaitingReferences(), 0);
}

// A root whose loading reads another root on the same thread.
struct TNested : TArrival {
  QUIB_STREAMABLE(TNested, TArrival)

  const Listing* inner = nullptr;
  void Loaded() override {
    TArrival::Loaded();
    Read(nullptr, *inner);
  }
};

// The inner read's end leaves the outer read's references to the outer read's end, which fails.
TEST_F(GlobalNameSpace, AReadInsideAReadLeavesItTheReferencesThatItMade) {
  const std::unique_ptr<TForm> other = MakeRoot();
  other->SetName("Other");
  const std::unique_ptr<TComponent> labels = LabelsNamedOther();
  TForm empty;
  const Listing plain = Write(empty);
  TNested tree;
  tree.Buddy = dynamic_cast<TControl*>(other->FindComponent("Ok"));
  const Listing listing = Write(tree);
  tree.arriving = labels.get();
  tree.inner = &plain;
  EXPECT_THROW(Read(&tree, listing), InvalidCastError);
  EXPECT_EQ(CountWaitingReferences(), 0);
}

TEST_F(GlobalNameSpace, AWaitingReferenceGoesWithItsTree) {
  const Listing referring = ReferringTo(*MakeRoot());
  TForm empty;
  const Listing plain = Write(empty);
  std::atomic<int> trees = 0;
  int set = 0;
  int seen = 0;
  std::vector<std::unique_ptr<TForm>> roots;
  Alongside(
      [&] {
        // For each new tree one read of a root, which is in the name space only meanwhile: so the
        // trees' references wait, and this read's end is where they would be set.
        if (trees == seen) return;
        seen = trees;
        const std::lock_guard lock(GlobalNameSpaceLock());
        TForm& other = *roots.emplace_back(MakeRoot());
        AddGlobalComponent(other);
        Read(nullptr, plain);
        RemoveGlobalComponent(other);
      },
      [&] {
        // Trees whose references wait, freed a few at a time.
        while (trees < 10000) {
          std::vector<std::unique_ptr<TForm>> batch;
          for (int i = 0; i < 50; ++i, ++trees) {
            batch.push_back(CheckedCast<TForm>(Read(nullptr, referring).created));
          }
          for (const auto& tree : batch) set += tree->Buddy.get() != nullptr ? 1 : 0;
        }
      });
  EXPECT_EQ(set, 0);
}

TEST_F(GlobalNameSpace, AnOwnerChangesItsRootWhileOthersLookIntoIt) {
  TForm other;
  other.SetName(kRootName);
  AddGlobalComponent(other);
  const Listing referring = ReferringTo(*MakeRoot());
  Alongside([&] { Read(nullptr, referring); },
            [&] {
              for (int round = 0; round < 5000; ++round) {
                TControl& ok = other.AddControl("Ok", other);
                const Link<TControl> mine = &ok;
                other.DestroyComponent(ok);
              }
            });
}

}  // namespace
}  // namespace quib::test
