#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/variant.h"
#include "xml/name_table.h"

namespace quib {

struct TXmlAttrData {
  int32_t NameID;
  Variant Value;
};

// The attributes of a node, each name once, in the order in which the names were first set.
class XmlAttributeList {
 public:
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  // Raises RangeError.
  const TXmlAttrData& At(int32_t index) const {
    if (index < 0 || index >= Count()) ThrowRangeError();
    return items_[static_cast<size_t>(index)];
  }

  // Null when there is no such attribute.
  const Variant* Find(int32_t name_id) const {
    for (const TXmlAttrData& item : items_) {
      if (item.NameID == name_id) return &item.Value;
    }
    return nullptr;
  }

  void Set(int32_t name_id, Variant value) {
    for (TXmlAttrData& item : items_) {
      if (item.NameID == name_id) {
        item.Value = std::move(value);
        return;
      }
    }
    if (items_.empty()) items_.reserve(kUsualCount);
    items_.push_back({name_id, std::move(value)});
  }

  void Remove(int32_t name_id) {
    std::erase_if(items_, [&](const TXmlAttrData& item) { return item.NameID == name_id; });
  }
  void Clear() { items_.clear(); }

  void TranslateNames(const TXmlNameTable& from, TXmlNameTable& to) {
    for (TXmlAttrData& item : items_) item.NameID = to.Translate(item.NameID, from);
  }

 private:
  // The attributes of an order's line fit in one allocation.
  static constexpr size_t kUsualCount = 8;

  std::vector<TXmlAttrData> items_;
};

}  // namespace quib
