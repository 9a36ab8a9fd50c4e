// A list of items of one class, streamed by position.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "streaming/streamable.h"

namespace quib {

class TCollectionItem : public TPersistent {
 public:
  QUIB_STREAMABLE(TCollectionItem, TPersistent)

  // Copies the published properties of an item of the same class.
  void Assign(const TPersistent* source) override;
};

// Owns its items.
class TCollection : public TPersistent {
 public:
  QUIB_STREAMABLE(TCollection, TPersistent)

  // `item_class` is a TCollectionItem with a default constructor.
  explicit TCollection(const ClassInfo& item_class) : item_class_(item_class) {}

  const ClassInfo& ItemClass() const { return item_class_; }
  size_t Count() const { return items_.size(); }
  // Raises RangeError for an index beyond the last item.
  TCollectionItem& At(size_t index) const;

  // Appends a new item.
  TCollectionItem& Add();
  void Clear();

  // Runs `changes`, and calls Update once after them, even when they raise.
  void InOneUpdate(const std::function<void()>& changes);

  void Assign(const TPersistent* source) override;

 protected:
  // Called after items have come or gone.
  virtual void Update() {}

 private:
  void Changed();

  const ClassInfo& item_class_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  int open_updates_ = 0;
};

}  // namespace quib
