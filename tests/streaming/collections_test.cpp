// Collections in memory.
#include <algorithm>
#include <random>

#include "streaming/published_values.h"
#include "tests/streaming/sample_classes.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

using testing::ElementsAre;

std::vector<int32_t> IdentsOf(const TSortCollection& collection) {
  std::vector<int32_t> idents;
  idents.reserve(Narrow<size_t>(collection.Count()));
  for (int32_t i = 0; i < collection.Count(); ++i) idents.push_back(collection.At(i)->GetIdent());
  return idents;
}

TEST(PointerCollection, GrowsByItsDeltaAndLaterByAFifth) {
  TGuests guests;
  std::vector<int32_t> limits{guests.Limit()};
  for (int32_t ident = 0; ident < 2049; ++ident) {
    guests.Add(ident, "");
    if (guests.Limit() != limits.back()) limits.push_back(guests.Limit());
  }
  EXPECT_THAT(limits, ElementsAre(128, 512, 896, 1280, 1664, 2048, 2457));
  guests.SetLimit(-1);
  EXPECT_EQ(guests.Limit(), 2049);
}

TEST(PointerCollection, IndexesOutsideTheItemsDoNothing) {
  TBCollection<> pointers(0, 0);
  int item = 0;
  EXPECT_FALSE(pointers.AtInsert(1, &item));
  EXPECT_FALSE(pointers.AtInsert(-1, &item));
  EXPECT_EQ(pointers.Insert(&item), 0);
  pointers.AtDelete(1);
  EXPECT_EQ(pointers.At(0), &item);
  EXPECT_EQ(pointers.At(-1), nullptr);
  EXPECT_EQ(pointers.At(1), nullptr);
}

struct Numbers : TBCollection<const int> {
  Numbers() : TBCollection(0, 16) {}
  int Compare(const int* a, const int* b) const override { return *a - *b; }
  void FreeItem(const int* item) override {
    freed.push_back(*item);
    throw Exception("will not go");
  }
  std::vector<int> freed;
};

TEST(PointerCollection, SortsSearchesAndFreesThroughItsOverrides) {
  std::minstd_rand random;
  std::vector<int> values(200);
  Numbers numbers;
  for (int& value : values) {
    value = static_cast<int>(random() % 50);
    numbers.Insert(&value);
  }
  const int absent = 50;
  EXPECT_EQ(numbers.LocateItem(&values.back()), &*std::ranges::find(values, values.back()));
  EXPECT_EQ(numbers.LocateItem(&absent), nullptr);

  numbers.Sort();
  EXPECT_EQ(*numbers.FindItem(&values[7]), values[7]);
  numbers.FreeAll();
  std::ranges::sort(values, std::greater());
  EXPECT_EQ(numbers.freed, values);
  EXPECT_EQ(numbers.Count(), 0);
}

TEST(SortCollection, FindsTheFirstPlaceOfAnIdent) {
  TGuests guests;
  for (const int32_t ident : {5, 3, 1}) guests.Add(ident, "old");
  const TGuest& newer = guests.Add(3, "new");
  EXPECT_EQ(guests.At(1), &newer);
  EXPECT_EQ(guests.IdentIndex(3), 2);
  EXPECT_EQ(guests.IdentIndex(4), -1);

  const struct {
    int32_t ident;
    bool found;
    int32_t position;
  } cases[] = {{3, true, 1}, {4, false, 3}, {0, false, 0}, {6, false, 4}, {INT32_MIN, false, 0}};
  OnThreads(2, [&](int) {
    for (const auto& c : cases) {
      int32_t position = -1;
      EXPECT_EQ(guests.FindIDItemPos(c.ident, position), c.found) << c.ident;
      EXPECT_EQ(position, c.position) << c.ident;
    }
  });

  guests.DeleteNotLoadedItem(3);
  EXPECT_THAT(IdentsOf(guests), ElementsAre(1, 5));
}

TEST(SortCollection, ADuplicateIsIgnoredOrRefused) {
  TGuests guests;
  guests.Add(3, "");
  guests.Duplicates = dupIgnore;
  TGuest twin(3);
  EXPECT_EQ(guests.Insert(&twin), -1);
  EXPECT_EQ(guests.AddNewItem(3), nullptr);
  guests.Duplicates = dupError;
  EXPECT_EQ(Thrown([&] { guests.AddNewItem(3); }).message,
            "Item with key 3 already exists in collection.");
  EXPECT_EQ(guests.Count(), 1);
  EXPECT_EQ(TSortCollection().AddNewItem(1), nullptr);
}

class TMember : public TIntegerId {
 public:
  QUIB_STREAMABLE(TMember, TIntegerId)
  TMember(int32_t ident, TPersistent* parent)
      : TIntegerId(ident), parent_(CheckedCast<TSortCollection>(parent)) {}
  TSortCollection* GetParent() const override { return parent_; }

 private:
  TSortCollection* parent_ = nullptr;
};

TEST(SortCollection, AnItemThatKnowsItsParentMovesAndLeaves) {
  TSortCollection club(TMember::Class());
  const auto add = [&](int32_t ident) {
    return static_cast<TMember*>(club.AddNewItem(ident, &club));
  };
  TMember* older = add(3);
  TMember* newer = add(3);
  add(5);
  EXPECT_EQ(older->GetNamePath(), "TSortCollection[3]");
  EXPECT_EQ(TIntegerId(12).GetNamePath(), "TIntegerId(12)");

  EXPECT_TRUE(older->SetIdent(9));
  EXPECT_THAT(IdentsOf(club), ElementsAre(3, 5, 9));
  EXPECT_EQ(club.At(0), newer);

  club.Duplicates = dupIgnore;
  EXPECT_FALSE(older->SetIdent(5));
  club.Duplicates = dupError;
  EXPECT_THROW(older->SetIdent(5), ListError);
  EXPECT_EQ(club.FindIdItem(9), older);

  EXPECT_EQ(newer->DeleteFromParent().get(), newer);
  EXPECT_THAT(IdentsOf(club), ElementsAre(5, 9));
}

struct TRichGuest : TGuest {
  double Credit = 0;
  int32_t Secret = 0;
  TPoint Seat;  // Cannot be assigned.
  TStringList Notes;
  TCollection Orders{TSampleItem::Class()};
  TGuests Friends;
  QUIB_STREAMABLE(TRichGuest, TGuest, QUIB_FIELD(Credit), QUIB_FIELD(Secret).NotStored(),
                  QUIB_FIELD(Seat), QUIB_FIELD(Notes), QUIB_FIELD(Orders), QUIB_FIELD(Friends))
};

TEST(PublishedValues, AssignmentCopiesWhatIsStoredAndShared) {
  TGuests source;
  source.SetItemClass(&TRichGuest::Class());
  source.Duplicates = dupError;
  auto& rich = static_cast<TRichGuest&>(source.Add(4, "Ann"));
  rich.Age = 30;
  rich.Credit = 1.5;
  rich.Secret = rich.Seat.X = 1;
  rich.Notes.Strings = {"note"};
  AddTo<TSampleItem>(rich.Orders).Code = 8;
  rich.Friends.Add(2, "Bob");

  TGuests copies;
  copies.Add(1, "gone");
  copies.Assign(&source);
  EXPECT_EQ(copies.Duplicates, dupError);
  ASSERT_THAT(IdentsOf(copies), ElementsAre(4));
  const auto& copy = dynamic_cast<TRichGuest&>(*copies.At(0));
  EXPECT_EQ(copy.Credit, 1.5);
  EXPECT_EQ(copy.Secret + copy.Seat.X, 0);
  EXPECT_THAT(copy.Notes.Strings, ElementsAre("note"));
  rich.Secret = rich.Seat.X = 0;
  EXPECT_FALSE(copies.IsDifferent(source));

  TGuest plain(1);
  TStringList names;
  names.Strings = {"AGE", "Credit"};
  plain.AssignWithList(rich, &names);
  EXPECT_EQ(plain.Age, 30);
  EXPECT_EQ(plain.Name, "");

  EXPECT_EQ(Thrown([&] { TMember().Assign(&plain); }).message,
            "Cannot assign a TGuest to a TMember");
  EXPECT_THROW(copies.Assign(&plain), ConversionError);
  copies.Assign(nullptr);
  EXPECT_EQ(copies.Count(), 0);
  EXPECT_EQ(copies.ItemClass(), nullptr);
}

TEST(PublishedValues, ComparisonPassesOverFloatsVariantsAndDefinedProperties) {
  const auto make = [] {
    auto object = std::make_unique<TEverything>();
    object->Long = "a";
    object->Branches.Add();
    object->Guests.Add(1, "");
    return object;
  };
  const struct {
    void (*change)(TEverything&);
    bool differs;
  } cases[] = {
      {[](auto& o) { o.Double = 1; }, false},
      {[](auto& o) { o.Any = 1; }, false},
      {[](auto& o) { o.Lines.Strings = {"a"}; }, false},
      {[](auto& o) { o.Sides = {1}; }, true},
      {[](auto& o) { o.Big = int64_t{1} << 32; }, true},
      {[](auto& o) { o.Long = "A"; }, true},
      {[](auto& o) { o.Wide = u"A"; }, true},
      {[](auto& o) { o.Point.Y = 1; }, true},
      {[](auto& o) { o.Maybe = std::make_unique<TPoint>(); }, true},
      {[](auto& o) { o.Branches.Add(); }, true},
      {[](auto& o) { ItemOf<TBranch>(o.Branches, 0).Weight = 1; }, true},
      {[](auto& o) { static_cast<TGuest*>(o.Guests.At(0))->Age = 1; }, true},
  };
  for (const auto& c : cases) {
    const auto changed = make();
    c.change(*changed);
    EXPECT_EQ(IsDiffProps(*make(), *changed), c.differs) << &c - cases;
  }
  EXPECT_TRUE(IsDiffProps(TGuest(), TRichGuest()));
}

TEST(StringList, ItsClassDecidesWhetherCaseCounts) {
  TCompareList exact;
  exact.Strings = {"b", "a", "C"};
  tCompareListInsensitive loose;
  loose.Assign(&exact);
  exact.Sort();
  loose.Sort();
  EXPECT_THAT(exact.Strings, ElementsAre("C", "a", "b"));
  EXPECT_THAT(loose.Strings, ElementsAre("a", "b", "C"));
  EXPECT_EQ(exact.IndexOf("c"), std::nullopt);
  EXPECT_EQ(loose.IndexOf("c"), 2U);
}

}  // namespace
}  // namespace quib::test
