#include "streaming/sort_collection.h"

#include "runtime/format.h"
#include "runtime/scope.h"
#include "streaming/published_values.h"

namespace quib {

TSortCollection::~TSortCollection() { TSortCollection::FreeAll(); }

TIdentItem* TSortCollection::AddNewItem(int32_t ident, TPersistent* parent_info) {
  if (item_class_ == nullptr) return nullptr;
  std::unique_ptr<TIdentItem> item = CreateWithID(*item_class_, ident, parent_info);
  // Streams deliver their items in ascending order, which costs no search.
  const bool goes_last = Count() == 0 || At(Count() - 1)->GetIdent() < ident;
  const int32_t index = goes_last ? InsertAt(Count(), item.get()) : InsertSort(item.get());
  return index != kNotInserted ? item.release() : nullptr;
}

std::unique_ptr<TIdentItem> TSortCollection::Extract(const TIdentItem& item) {
  int32_t index = 0;
  if (!FindKey(&item, index)) return nullptr;
  Require(Duplicates == dupAccept || At(index) == &item, "an ident belongs to one item");
  for (; index < Count() && At(index)->GetIdent() == item.GetIdent(); ++index) {
    if (At(index) == &item) return std::unique_ptr<TIdentItem>(TakeOut(index));
  }
  return nullptr;
}

TIdentItem* TSortCollection::TakeOut(int32_t index) {
  const ScopedValue deleting(InDeleteFromParent, true);
  TIdentItem* item = At(index);
  AtDelete(index);
  return item;
}

bool TSortCollection::FindIDItemPos(int32_t ident, int32_t& position) const {
  const TIntegerId probe(ident);
  return FindKey(&probe, position);
}

TIdentItem* TSortCollection::FindIdItem(int32_t ident) const {
  int32_t position = 0;
  return FindIDItemPos(ident, position) ? At(position) : nullptr;
}

int32_t TSortCollection::IdentIndex(int32_t ident) const {
  int32_t index = Count() - 1;
  while (index >= 0 && At(index)->GetIdent() != ident) --index;
  return index;
}

int32_t TSortCollection::InsertSort(TIdentItem* item) {
  int32_t index = 0;
  if (FindKey(item, index)) {
    if (Duplicates == dupIgnore) return kNotInserted;
    if (Duplicates == dupError) DuplicateError(item->GetIdent());
  }
  return InsertAt(index, item);
}

void TSortCollection::FreeItem(TIdentItem* item) { std::default_delete<TIdentItem>()(item); }

void TSortCollection::FreeAll() {
  const ScopedValue freeing(InFreeAll, true);
  TBCollection::FreeAll();
}

int TSortCollection::Compare(const TIdentItem* a, const TIdentItem* b) const {
  const int32_t ident_a = a->GetIdent();
  const int32_t ident_b = b->GetIdent();
  return ident_a == ident_b ? 0 : (ident_a < ident_b ? -1 : 1);
}

bool TSortCollection::FindKey(const TIdentItem* wanted, int32_t& index) const {
  index = 0;
  // While FreeAll runs, some of the items are gone already.
  return wanted != nullptr && !InFreeAll && TBCollection::FindKey(wanted, index);
}

void TSortCollection::DuplicateError(int32_t ident) {
  throw ListError(Format("Item with key %d already exists in collection.", {ident}));
}

void TSortCollection::Assign(const TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    SetItemClass(nullptr);
    return FreeAll();
  }
  const auto* other = dynamic_cast<const TSortCollection*>(source);
  if (other == nullptr) return TBCollection::Assign(source);

  AssignProperties(*other);
  FreeAll();
  for (int32_t index = 0; index < other->Count(); ++index) {
    const TIdentItem* original = other->At(index);
    if (TIdentItem* copy = AddNewItem(original->GetIdent())) copy->Assign(original);
  }
}

void TSortCollection::AssignProperties(const TSortCollection& source) {
  SetItemClass(source.item_class_);
  Duplicates = source.Duplicates;
}

bool TSortCollection::IsDifferent(const TSortCollection& other) const {
  if (IsDiffProps(*this, other) || Count() != other.Count()) return true;
  for (int32_t index = 0; index < Count(); ++index) {
    if (At(index)->isDifferent(*other.At(index))) return true;
  }
  return false;
}

void TSortCollection::DeleteNotLoadedItem(int32_t ident) {
  int32_t position = 0;
  while (FindIDItemPos(ident, position)) {
    TIdentItem* item = At(position);
    // The hook may have changed the collection, so the item is looked for again.
    if (!LoadingCanModify(item, true) || !FindKey(item, position)) return;
    FreeItem(TakeOut(position));
  }
}

}  // namespace quib
