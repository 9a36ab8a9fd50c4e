#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "streaming/ident_item.h"
#include "streaming/pointer_collection.h"

namespace quib {

class TNetReader;

// What becomes of an item whose ident is there already.
enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// Items in the order of their idents. It owns them: an insertion that succeeds takes the item over.
// The default constructor is AutoCreate, by which the reader makes a collection from its name.
class TSortCollection : public TBCollection<TIdentItem> {
 public:
  QUIB_STREAMABLE(TSortCollection, TBCollection<TIdentItem>)

  TSortCollection() : TBCollection(kFirstLimit, kDelta) {}
  explicit TSortCollection(const ClassInfo& item_class) : TSortCollection() {
    item_class_ = &item_class;
  }
  ~TSortCollection() override;

  TDuplicates Duplicates = dupAccept;

  const ClassInfo* ItemClass() const { return item_class_; }
  virtual void SetItemClass(const ClassInfo* item_class) { item_class_ = item_class; }

  // Makes an item of the item class. Null without such a class, and for an ignored duplicate.
  virtual TIdentItem* AddNewItem(int32_t ident, TPersistent* parent_info = nullptr);
  // Hands the item to the caller; null when it is not here.
  std::unique_ptr<TIdentItem> Extract(const TIdentItem& item);

  // `position` is that of the first item with the ident, or where one would go.
  bool FindIDItemPos(int32_t ident, int32_t& position) const;
  TIdentItem* FindIdItem(int32_t ident) const;
  // The index of the last item with the ident, or -1.
  virtual int32_t IdentIndex(int32_t ident) const;

  int32_t Insert(TIdentItem* item) override { return InsertSort(item); }
  int32_t InsertSort(TIdentItem* item) override;
  void FreeItem(TIdentItem* item) override;
  void FreeAll() override;
  int Compare(const TIdentItem* a, const TIdentItem* b) const override;
  bool FindKey(const TIdentItem* wanted, int32_t& index) const override;
  // Raises ListError.
  virtual void DuplicateError(int32_t ident);

  // Null empties the collection and forgets the item class.
  void Assign(const TPersistent* source) override;
  virtual void AssignProperties(const TSortCollection& source);
  virtual bool IsDifferent(const TSortCollection& other) const;

  // The name by which reports know the collection.
  virtual std::string GetUserName() const { return std::string(ClassName()); }

  // The reader's hooks, in the order in which it comes to them.

  // True leaves unreported that an item could not be made.
  virtual bool IgnoreAdditionError() { return false; }
  // False leaves the item as it is. May put another item in its place.
  virtual bool LoadingCanModify(TIdentItem*& /*item*/, bool /*want_delete*/) { return true; }
  // True has ItemLoaded told whether an old item really changed, at the price of writing it twice.
  virtual bool CompareReadedItems(TNetReader& /*reader*/) { return false; }
  virtual void ItemLoaded(TIdentItem& /*item*/, bool /*is_new*/, bool /*changed*/) {}
  // Called in the handler. Clearing `reraise` has the reader go on with the next item.
  virtual void LoadingException(TIdentItem* /*item*/, bool /*is_new*/, bool& /*reraise*/) {}
  // For each ident that was here and is not in the stream.
  virtual void DeleteNotLoadedItem(int32_t ident);
  // Called last, after a failure too.
  virtual void Loaded(TNetReader& /*reader*/, int32_t /*items_deleted*/) { InLoading = false; }

  // What is going on, for the hooks and the items to look at.
  bool InFreeAll = false;
  bool InDeleteFromParent = false;
  bool InLoading = false;
  int32_t InWritingCount = 0;

 private:
  static constexpr int32_t kFirstLimit = 128;
  static constexpr int32_t kDelta = 384;

  TIdentItem* TakeOut(int32_t index);

  const ClassInfo* item_class_ = nullptr;
};

}  // namespace quib
