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
  for (TXmlAttrData& item : items_) {
    if (item.NameID() == attribute.NameID()) {
      item = std::move(attribute);
      return;
    }
  }
  items_.push_back(std::move(attribute));
}

void XmlAttributeList::Remove(int32_t name_id) {
  std::erase_if(items_, [&](const TXmlAttrData& item) { return item.NameID() == name_id; });
}

void XmlAttributeList::TranslateNames(const TXmlNameTable& from, TXmlNameTable& to) {
  for (TXmlAttrData& item : items_) item.SetNameID(to.Translate(item.NameID(), from));
}

}  // namespace quib
