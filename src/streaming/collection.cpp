#include "streaming/collection.h"

#include "runtime/scope.h"
#include "streaming/published_values.h"

namespace quib {

void TCollectionItem::Assign(const TPersistent* source) {
  if (source == nullptr || &source->ClassType() != &ClassType()) return TPersistent::Assign(source);
  for (const PropInfo* property : ClassType().Properties()) CopyProperty(*this, *source, *property);
}

TCollectionItem& TCollection::At(size_t index) const {
  if (index >= items_.size()) ThrowRangeError();
  return *items_[index];
}

TCollectionItem& TCollection::Add() {
  TCollectionItem& item = *items_.emplace_back(CreateInstance<TCollectionItem>(item_class_));
  Changed();
  return item;
}

void TCollection::Clear() {
  items_.clear();
  Changed();
}

void TCollection::InOneUpdate(const std::function<void()>& changes) {
  ++open_updates_;
  TryFinally(changes, [this] {
    --open_updates_;
    Changed();
  });
}

void TCollection::Assign(const TPersistent* source) {
  if (source == this) return;
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) return TPersistent::Assign(source);
  InOneUpdate([&] {
    Clear();
    for (const auto& item : other->items_) Add().Assign(item.get());
  });
}

void TCollection::Changed() {
  if (open_updates_ == 0) Update();
}

}  // namespace quib
