#include "xml/attribute_list.h"

#include <utility>

namespace quib {

TXmlAttrData::TXmlAttrData(int32_t name_id, Variant value)
    : name_id_(name_id), other_(std::make_shared<const Variant>(std::move(value))) {}

const TXmlAttrData& XmlAttributeList::At(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowRangeError();
  return items_[static_cast<size_t>(index)];
}

void XmlAttributeList::Set(TXmlAttrData attribute) {
  const int32_t at = IndexOf(attribute.NameID());
  if (at < 0) return Append(std::move(attribute));
  items_[static_cast<size_t>(at)] = std::move(attribute);
}

void XmlAttributeList::Append(TXmlAttrData attribute) {
  items_.push_back(std::move(attribute));
  if (positions_) positions_->emplace(items_.back().NameID(), Count() - 1);
}

void XmlAttributeList::Remove(int32_t name_id) {
  const int32_t at = IndexOf(name_id);
  if (at < 0) return;
  items_.erase(items_.begin() + at);
  positions_.reset();
}

int32_t XmlAttributeList::IndexedPosition(int32_t name_id) const {
  if (!positions_) {
    positions_ = std::make_unique<std::unordered_map<int32_t, int32_t>>(items_.size());
    for (int32_t at = 0; at < Count(); ++at) {
      positions_->emplace(items_[static_cast<size_t>(at)].NameID(), at);
    }
  }
  const auto found = positions_->find(name_id);
  return found != positions_->end() ? found->second : -1;
}

void XmlAttributeList::TranslateNames(const TXmlNameTable& from, TXmlNameTable& to) {
  for (TXmlAttrData& item : items_) item.SetNameID(to.Translate(item.NameID(), from));
  positions_.reset();
}

}  // namespace quib
