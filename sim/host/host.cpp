#include "sim/host/host.h"

#include "sim/host/calc_order.h"

namespace quib::sim {

Host::Host() {
  SetSystemParameter("#SYS#CheckDBVersion", 89);
  SetXmlHandler([this](std::string_view query) { return CalcOrder(*this, query); });
}

void Host::SetOwnParameter(int32_t instance, int32_t number, Value value) {
  own_parameters_[{instance, number}] = std::move(value);
}

void Host::SetSystemParameter(const std::string& name, Value value, int32_t station) {
  system_parameters_[{station, name}] = std::move(value);
}

HostObject Host::SetItem(int32_t dictionary, DictionaryItem item, Offers offers) {
  auto object = std::make_unique<Object>(offers, meter_, handles_);
  object->ident = item.ident;
  object->code = item.code;
  object->properties = std::move(item.properties);
  if (item.group) object->properties["MainParentIdent"] = *item.group;

  auto& [items, index_by_ident] = dictionaries_[dictionary];
  const auto [place, is_new] = index_by_ident.try_emplace(item.ident, items.size());
  if (is_new) items.emplace_back();
  items[place->second] = std::move(object);
  return items[place->second]->handle;
}

void Host::SetXmlHandler(XmlHandler handler) {
  xml_handler_ = std::move(handler);
  callback_.sibling = xml_handler_ ? &xml_channel_ : nullptr;
}

Object* Host::FindItem(int32_t dictionary, int32_t ident) const {
  const Dictionary* found = Find(dictionaries_, dictionary);
  const size_t* index = found != nullptr ? Find(found->index_by_ident, ident) : nullptr;
  return index != nullptr ? found->items[*index].get() : nullptr;
}

std::vector<const Object*> Host::Items(int32_t dictionary) const {
  std::vector<const Object*> items;
  if (const Dictionary* found = Find(dictionaries_, dictionary)) {
    for (const auto& item : found->items) items.push_back(item.get());
  }
  return items;
}

}  // namespace quib::sim
