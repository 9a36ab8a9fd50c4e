// Collections in a stream: the names that items share, and merging by ident.
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using CollectionStreaming = StreamingTest;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(CollectionStreaming, ALaterItemFillsInTheNamesThatEarlierOnesLeftEmpty) {
  TEverything object;
  constexpr std::string_view kMask = "Last,Branches.{Weight,Branches.{Weight},Guests.{Age}}";
  EXPECT_EQ(Write(object, kMask), (Listing{"TEverything Branches /2 /2 Last /1", "0E 00 02 00"}));

  AddTo<TBranch>(object.Branches).Weight = 1;
  AddTo<TBranch>(AddTo<TBranch>(object.Branches).Branches).Weight = 300;
  AddTo<TBranch>(object.Branches).Guests.Add(4, "").Age = 5;
  const Listing expected{
      "TEverything Branches /2 Branches /3 Weight /3 Guests /3 Age /3 Weight /2 Last /1",
      "0E 01 0E 00 0E 00 02 01 01 0E 01 03 2C 01 00 0E 00 02 00 "
      "01 0E 00 0E 02 04 01 02 05 00 02 00 00 02 00"};
  EXPECT_EQ(Write(object, kMask), expected);

  TEverything copy;
  copy.Branches.Add();
  Read(&copy, expected);
  EXPECT_EQ(Write(copy), Write(object));
}

// A hostile peer's collection, skipped by a class that does not know it: 100,000 names that every
// item's empty collection leaves unused, and 200,000 such items.
TEST_F(CollectionStreaming, NamesThatNoItemUsesArePassedOverOnce) {
  std::string names = "TPoint Junk /2 Branches /3";
  for (int n = 0; n < 100'000; ++n) names += " Weight";
  names += " /3 /2 X /1";
  std::string values = "0E";
  for (int n = 0; n < 200'000; ++n) values += " 01 0E 00";
  values += " 00 02 05";

  TPoint point;
  Read(&point, {names, values});
  EXPECT_EQ(point.X, 5);
}

TEST_F(CollectionStreaming, AListEndOfAnotherLevelIsRefusedInSkippedNamesToo) {
  TPoint point;
  EXPECT_THROW(Read(&point, {"TPoint Junk /2 /7 /2 /1", "0E 01 00"}), AssertionError);
  EXPECT_THROW(Read(&point, {"TPoint Junk /7 /2 /2 /1", "0E 00"}), AssertionError);
}

struct TTwins : TCollectionItem {
  std::unique_ptr<TPersistent> Sub;
  QUIB_STREAMABLE(TTwins, TCollectionItem, QUIB_FIELD(Sub))
};

struct TOtherPoint : TPersistent {
  int32_t A = 0;
  int32_t B = 0;
  QUIB_STREAMABLE(TOtherPoint, TPersistent, QUIB_FIELD(A), QUIB_FIELD(B))
};

struct TTwinsHolder : TPersistent {
  TCollection Items{TTwins::Class()};
  QUIB_STREAMABLE(TTwinsHolder, TPersistent, QUIB_FIELD(Items))
};

TEST_F(CollectionStreaming, ItemsWhoseNamesDifferAreRefused) {
  const auto write = [](std::unique_ptr<TPersistent> first, std::unique_ptr<TPersistent> second) {
    TTwinsHolder holder;
    AddTo<TTwins>(holder.Items).Sub = std::move(first);
    AddTo<TTwins>(holder.Items).Sub = std::move(second);
    return Thrown([&] { Write(holder); }).code;
  };
  const auto with_an_item = [](const ClassInfo& item_class) {
    auto collection = std::make_unique<TCollection>(item_class);
    collection->Add();
    return collection;
  };
  EXPECT_EQ(write(nullptr, std::make_unique<TPoint>()), 323);
  EXPECT_EQ(write(std::make_unique<TPoint>(), std::make_unique<TOtherPoint>()), 323);
  EXPECT_EQ(write(with_an_item(TCollectionItem::Class()), with_an_item(TSampleItem::Class())), 323);
}

struct TShyGuest : TGuest {
  QUIB_STREAMABLE(TShyGuest, TGuest)
  bool Transfer(TSortCollection*, TNetWriter&) override { return Name != "Shy"; }
};

TEST_F(CollectionStreaming, SortedItemsMayDeclineButMustBeOfOneClass) {
  TGuests guests;
  guests.SetItemClass(&TShyGuest::Class());
  guests.Add(1, "Shy");
  EXPECT_EQ(Write(guests, "{Age}"), (Listing{"TGuests /1 /1", "0E 00"}));
  EXPECT_EQ(Write(*guests.At(0)), (Listing{"TShyGuest /1", "0E 00"}));
  guests.Add(2, "");
  guests.Add(3, "Shy");
  EXPECT_EQ(Write(guests, "{Age}"), (Listing{"TGuests /1 Age /1", "0E 02 02 01 02 00 00"}));

  guests.SetItemClass(&TGuest::Class());
  guests.Add(4, "");
  EXPECT_THAT(ErrorsOf([&] { Write(guests); }),
              ElementsAre("339: tSortCollection items must be of the same type.",
                          "324: Sort collection TGuests writing error: "
                          "TVNERR(339):tSortCollection items must be of the same type."));
  EXPECT_EQ(guests.InWritingCount, 0);
}

// Keeps a diary of the reader's calls.
struct TWatchedGuests : TGuests {
  std::vector<std::string> diary;
  int32_t locked = -1;
  int32_t unwelcome = -1;
  bool lenient = false;

  explicit TWatchedGuests(TDuplicates duplicates) {
    Duplicates = duplicates;
    for (const int32_t ident : {1, 2, 3, 4}) Add(ident, "a");
  }

  TIdentItem* AddNewItem(int32_t ident, TPersistent* parent_info) override {
    if (ident == unwelcome) throw Exception("no room");
    return TGuests::AddNewItem(ident, parent_info);
  }
  bool CompareReadedItems(TNetReader&) override { return true; }
  bool LoadingCanModify(TIdentItem*& item, bool want_delete) override {
    if (want_delete) Note("delete", item->GetIdent());
    return item->GetIdent() != locked;
  }
  void ItemLoaded(TIdentItem& item, bool is_new, bool changed) override {
    EXPECT_TRUE(InLoading);
    Note(is_new ? "new" : (changed ? "changed" : "same"), item.GetIdent());
  }
  void LoadingException(TIdentItem* item, bool, bool& reraise) override {
    Note("failed", item->GetIdent());
    reraise = !lenient;
  }
  void Loaded(TNetReader&, int32_t items_deleted) override {
    EXPECT_FALSE(InLoading);
    Note("loaded", items_deleted);
  }

  void Note(const std::string& what, int32_t number) {
    diary.push_back(what + ' ' + std::to_string(number));
  }
  std::string Contents() const {
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) {
      text += std::to_string(At(i)->GetIdent()) + static_cast<TGuest*>(At(i))->Name;
    }
    return text;
  }
};

// Guests 2 "a", 3 "b" and 7 "c".
Listing Update() {
  return {"TGuests /1 Name /1", "0E 02 02 01 06 01 61 | 02 03 01 06 01 62 | 02 07 01 06 01 63 00"};
}

TEST_F(CollectionStreaming, ItemsAreMergedByIdentUnlessDuplicatesAreAccepted) {
  TWatchedGuests merged(dupError);
  const TIdentItem* third = merged.FindIdItem(3);
  Read(&merged, Update());
  EXPECT_EQ(merged.Contents(), "2a3b7c");
  EXPECT_EQ(merged.FindIdItem(3), third);
  EXPECT_THAT(merged.diary,
              ElementsAre("same 2", "changed 3", "new 7", "delete 4", "delete 1", "loaded 2"));

  TWatchedGuests replaced(dupAccept);
  Read(&replaced, Update());
  EXPECT_EQ(replaced.Contents(), "2a3b7c");
  EXPECT_THAT(replaced.diary, ElementsAre("new 2", "new 3", "new 7", "loaded 0"));
}

TEST_F(CollectionStreaming, TheCollectionMayRefuseChanges) {
  for (const auto& [locked, contents] : {std::pair(3, "2a3a7c"), std::pair(4, "2a3b4a7c")}) {
    TWatchedGuests guests(dupIgnore);
    guests.locked = locked;
    Read(&guests, Update());
    EXPECT_EQ(guests.Contents(), contents);
  }
}

TEST_F(CollectionStreaming, AnItemThatCannotBeMadeIsSkippedAndOnlyTheFirstReported) {
  TWatchedGuests guests(dupAccept);
  guests.unwelcome = 2;
  EXPECT_THAT(ErrorsOf([&] { Read(&guests, Update()); }),
              ElementsAre("337: Can not create item with id 2 for collection TGuests, "
                          "error:no room"));
  EXPECT_EQ(guests.Contents(), "3b7c");

  guests.unwelcome = 3;
  EXPECT_THAT(ErrorsOf([&] { Read(&guests, Update()); }), IsEmpty());
  EXPECT_EQ(guests.Contents(), "2a7c");

  EXPECT_THROW(Read(&guests, {"TGuests /1 /1", "0E 09 01 00"}), ReadError);
}

TEST_F(CollectionStreaming, TheCollectionJudgesAFailureInsideAnItem) {
  const Listing damaged{"TGuests /1 Age Name /1",
                        "0E | 02 01 01 06 01 3F 06 01 62 | 02 02 01 02 09 06 01 63 | 00"};
  TWatchedGuests strict(dupError);
  EXPECT_EQ(Thrown([&] { Read(&strict, damaged); }).code, 340);
  EXPECT_THAT(strict.diary, ElementsAre("failed 1", "loaded 0"));

  TWatchedGuests lenient(dupError);
  lenient.lenient = true;
  Read(&lenient, damaged);
  EXPECT_EQ(lenient.Contents(), "1a2c");
}

TEST_F(CollectionStreaming, OldItemsOfAnotherClassAreReadByTheirOwnProperties) {
  TGuests guests;
  guests.Duplicates = dupError;
  guests.Add(2, "");
  guests.Insert(std::make_unique<TIntegerId>(3).release());
  Read(&guests, Update());
  EXPECT_EQ(guests.At(1)->ClassName(), "TIntegerId");
  EXPECT_EQ(dynamic_cast<TGuest&>(*guests.At(2)).Name, "c");
}

TEST_F(CollectionStreaming, ASingleItemTravelsWithItsIdent) {
  TGuest guest(300);
  guest.Age = 7;
  const Listing listing{"TGuest /1 Name Age /1", "0E 03 2C 01 01 06 00 02 07 00"};
  EXPECT_EQ(Write(guest), listing);

  TGuest old(1);
  Read(&old, listing);
  EXPECT_EQ(old.GetIdent(), 1);
  EXPECT_EQ(old.Age, 7);

  TGuests parent;
  PseudoCollectionParent() = &parent;
  OnThreads(1, [&](int) { EXPECT_NE(Read(nullptr, listing).created, nullptr); });
  const ReadResult adopted = Read(nullptr, listing);
  EXPECT_EQ(adopted.created, nullptr);
  EXPECT_EQ(adopted.object, parent.FindIdItem(300));
  EXPECT_EQ(Write(*Read(nullptr, listing).created), listing);
  EXPECT_EQ(parent.Count(), 1);
}

TEST_F(CollectionStreaming, ADeclinedSingleItemReadsBackAsNone) {
  TShyGuest shy(300);
  shy.Name = "Shy";
  const Listing declined = Write(shy);
  ASSERT_EQ(declined, (Listing{"TShyGuest /1", "0E 00"}));

  TGuest old(1);
  old.Age = 7;
  Read(&old, declined);
  EXPECT_EQ(old.GetIdent(), 1);
  EXPECT_EQ(old.Age, 7);

  const Listing none{"TGuest /1", "0E 00"};
  EXPECT_EQ(Read(nullptr, none).object, nullptr);
  TGuests parent;
  PseudoCollectionParent() = &parent;
  EXPECT_EQ(Read(nullptr, none).object, nullptr);
  EXPECT_EQ(parent.Count(), 0);
  EXPECT_EQ(PseudoCollectionParent(), nullptr);
}

struct TDefiner : TPersistent {
  TCollection items{TSampleItem::Class()};
  int32_t Last = 0;
  QUIB_STREAMABLE(TDefiner, TPersistent, QUIB_FIELD(Last))

  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Hidden", [this](TNetReader& reader) { reader.ReadCollection(items); },
        [this](TNetWriter& writer) { writer.WriteCollection(items); }, true);
  }
};

TEST_F(CollectionStreaming, ADefinedPropertyHasALevelOfItsOwn) {
  const Listing listing{"TDefiner Last Hidden /2 Code /2 /1", "02 00 0E 01 02 05 00"};
  TDefiner object;
  Read(&object, listing);
  EXPECT_EQ(ItemOf<TSampleItem>(object.items, 0).Code, 5);
  EXPECT_EQ(Write(object), listing);
  EXPECT_EQ(Write(object, "!hidden").structure, "TDefiner Last /1");
}

}  // namespace
}  // namespace quib::test
