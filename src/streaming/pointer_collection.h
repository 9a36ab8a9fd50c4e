#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "streaming/streamable.h"

namespace quib {

inline constexpr int32_t MaxCollectionSize = 536870908;

// A growable collection of pointers, with a comparison, a search and a sort that a descendant may
// replace. It frees nothing itself: a descendant that overrides FreeItem must call FreeAll in its
// own destructor.
template <class Item = void>
class TBCollection : public TPersistent {
 public:
  QUIB_STREAMABLE(TBCollection, TPersistent)

  static constexpr int32_t kNotInserted = -1;

  TBCollection(int32_t limit, int32_t delta) {
    SetDelta(delta);
    SetLimit(limit);
  }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The capacity, and the least step by which it grows.
  int32_t Limit() const { return limit_; }
  int32_t Delta() const { return delta_; }

  // New places hold null. Items that drop out are not freed.
  void SetCount(int32_t count) {
    count = std::clamp(count, 0, MaxCollectionSize);
    if (count > limit_) SetLimit(count);
    items_.resize(Narrow<size_t>(count));
  }
  void SetLimit(int32_t limit) {
    limit = std::clamp(limit, Count(), MaxCollectionSize);
    items_.reserve(Narrow<size_t>(limit));
    limit_ = limit;
  }
  void SetDelta(int32_t delta) { delta_ = std::max(delta, 1); }

  // Null for an index outside the items.
  Item* At(int32_t index) const { return Holds(index) ? items_[Narrow<size_t>(index)] : nullptr; }

  // False, with nothing inserted, for an index outside 0 to Count and when no room is left.
  virtual bool AtInsert(int32_t index, Item* item) {
    if (index < 0 || index > Count()) return false;
    if (Count() == limit_) Grow();
    if (Count() == limit_) return false;
    items_.insert(items_.begin() + index, item);
    return true;
  }
  // Both answer the item's index, or kNotInserted. InsertSort puts it in front of its equals.
  virtual int32_t Insert(Item* item) { return InsertAt(Count(), item); }
  virtual int32_t InsertSort(Item* item) {
    int32_t index = 0;
    FindKey(item, index);
    return InsertAt(index, item);
  }

  // These take items out without freeing them.
  virtual void AtDelete(int32_t index) {
    if (Holds(index)) items_.erase(items_.begin() + index);
  }
  void DeleteAll() { SetCount(0); }

  virtual void FreeItem(Item* /*item*/) {}
  virtual void FreeAll() {
    for (int32_t index = Count() - 1; index >= 0; --index) {
      try {
        FreeItem(At(index));
      } catch (...) {
        // The other items must be freed all the same.
      }
    }
    DeleteAll();
  }

  // Negative, 0 or positive; by address, unless overridden.
  virtual int Compare(const Item* a, const Item* b) const {
    return a == b ? 0 : (std::less<const Item*>()(a, b) ? -1 : 1);
  }

  // For a sorted collection. `index` is that of the first item that is not less than `wanted`.
  virtual bool FindKey(const Item* wanted, int32_t& index) const {
    const auto less = [&](const Item* item) { return Compare(item, wanted) < 0; };
    const auto found = std::partition_point(items_.begin(), items_.end(), less);
    index = static_cast<int32_t>(found - items_.begin());
    return found != items_.end() && Compare(*found, wanted) == 0;
  }
  virtual Item* FindItem(const Item* wanted) const {
    int32_t index = 0;
    return FindKey(wanted, index) ? At(index) : nullptr;
  }

  // For any collection. `index` is that of the first equal item, or Count.
  virtual bool LocateKey(const Item* wanted, int32_t& index) const {
    index = 0;
    while (index < Count() && Compare(At(index), wanted) != 0) ++index;
    return index < Count();
  }
  virtual Item* LocateItem(const Item* wanted) const {
    int32_t index = 0;
    return LocateKey(wanted, index) ? At(index) : nullptr;
  }

  // Raises RangeError for an index outside the items.
  void Exchange(int32_t a, int32_t b) {
    if (!Holds(a) || !Holds(b)) ThrowRangeError();
    std::iter_swap(items_.begin() + a, items_.begin() + b);
  }

  virtual void Sort() {
    if (Count() > 1) QuickSort(0, Count() - 1);
  }
  // Sorts the items from `left` to `right`, both included.
  void QuickSort(int32_t left, int32_t right) {
    if (!Holds(left) || !Holds(right)) ThrowRangeError();
    while (left < right) {
      const Item* pivot = At((left + right) / 2);
      int32_t up = left;
      int32_t down = right;
      while (up <= down) {
        while (up < right && Compare(At(up), pivot) < 0) ++up;
        while (down > left && Compare(At(down), pivot) > 0) --down;
        if (up <= down) Exchange(up++, down--);
      }
      if (left < down) QuickSort(left, down);
      left = up;
    }
  }

 protected:
  int32_t InsertAt(int32_t index, Item* item) {
    return AtInsert(index, item) ? index : kNotInserted;
  }

 private:
  bool Holds(int32_t index) const { return index >= 0 && index < Count(); }
  void Grow() { SetLimit(limit_ + std::min(std::max(delta_, limit_ / 5), MaxCollectionSize)); }

  std::vector<Item*> items_;
  int32_t limit_ = 0;
  int32_t delta_ = 1;
};

}  // namespace quib
