#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/variant.h"
#include "xml/name_table.h"
#include "xml/short_copy.h"

namespace quib {

// One attribute. Nearly every value is a short string, which is kept in place; only other values
// take a Variant.
class TXmlAttrData {
 public:
  TXmlAttrData(int32_t name_id, std::string_view text) : name_id_(name_id) {
    if (text.size() <= short_text_.size()) {
      CopyShort(text, short_text_.data());
      short_size_ = static_cast<uint8_t>(text.size());
    } else {
      other_ = std::make_shared<const Variant>(text);
    }
  }
  TXmlAttrData(int32_t name_id, Variant value);

  int32_t NameID() const { return name_id_; }
  void SetNameID(int32_t name_id) { name_id_ = name_id; }

  Variant Value() const { return other_ ? *other_ : Variant(ShortText()); }
  // The value without a copy, if it is an 8-bit string.
  std::optional<std::string_view> String() const {
    if (!other_) return ShortText();
    if (const auto* text = other_->Get<std::string>()) return *text;
    return std::nullopt;
  }
  // As Variant::ToText.
  std::string ToText() const { return other_ ? other_->ToText() : std::string(ShortText()); }

 private:
  std::string_view ShortText() const { return {short_text_.data(), short_size_}; }

  int32_t name_id_;
  uint8_t short_size_ = 0;
  std::array<char, 27> short_text_{};
  std::shared_ptr<const Variant> other_;  // Never changed, so clones can share it.
};

// The attributes of a node, each name once, in the order in which the names were first set.
class XmlAttributeList {
 public:
  XmlAttributeList() = default;
  // A copy makes its own index when it needs one.
  XmlAttributeList(const XmlAttributeList& other) : items_(other.items_) {}
  XmlAttributeList& operator=(const XmlAttributeList& other) {
    items_ = other.items_;
    positions_.reset();
    return *this;
  }
  XmlAttributeList(XmlAttributeList&&) noexcept = default;
  XmlAttributeList& operator=(XmlAttributeList&&) noexcept = default;
  ~XmlAttributeList() = default;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  // Raises RangeError.
  const TXmlAttrData& At(int32_t index) const;

  // Null when there is no such attribute.
  const TXmlAttrData* Find(int32_t name_id) const {
    const int32_t at = IndexOf(name_id);
    return at >= 0 ? &items_[static_cast<size_t>(at)] : nullptr;
  }

  // The text may be that of an attribute of this very list.
  void SetString(int32_t name_id, std::string_view text) {
    if (items_.capacity() == 0) items_.reserve(kUsualCount);
    if (Find(name_id) != nullptr) return Set({name_id, text});
    Append({name_id, text});
  }
  void Set(TXmlAttrData attribute);
  void Remove(int32_t name_id);
  void Clear() {
    items_.clear();
    positions_.reset();
  }

  void TranslateNames(const TXmlNameTable& from, TXmlNameTable& to);

 private:
  // The attributes of an order's line fit in one allocation.
  static constexpr size_t kUsualCount = 8;
  // Up to this many are sought one by one; more, as a hostile peer may send, through an index.
  static constexpr size_t kSoughtOneByOne = 16;

  // The position, or -1.
  int32_t IndexOf(int32_t name_id) const {
    if (items_.size() > kSoughtOneByOne) return IndexedPosition(name_id);
    for (size_t at = 0; at < items_.size(); ++at) {
      if (items_[at].NameID() == name_id) return static_cast<int32_t>(at);
    }
    return -1;
  }
  int32_t IndexedPosition(int32_t name_id) const;
  void Append(TXmlAttrData attribute);

  std::vector<TXmlAttrData> items_;
  // The positions of all the items by name ID: made at the first search that needs it, and dropped
  // by a change that moves items.
  mutable std::unique_ptr<std::unordered_map<int32_t, int32_t>> positions_;
};

}  // namespace quib
