#include "sim/host/check_objects.h"

namespace quib::sim {

CheckObjects::CheckObjects(Host& host, const Check& check) : host_(host) {
  Object* printed =
      New(check.offers_printed_check ? Offers::kPrintCheck : Offers::kNothing, check.properties);
  printed->lists["PayLines"] = NewList(check.pay_lines);
  printed->items = NewList(check.currency_lines)->items;

  info_.CashID = check.station;
  info_.PrintCheck = printed->handle;
  info_.TransDateTime = check.time_ms;
  info_.Sessions =
      NewList(check.sessions, check.offers_session_list ? Offers::kList : Offers::kNothing)->handle;
  info_.ToDelete.byte = Truth(check.deleted);
}

Object* CheckObjects::New(Offers offers, const Properties& properties) {
  Object& object = objects_.emplace_back(offers, host_.meter(), host_.handles());
  object.properties = properties;
  return &object;
}

Object* CheckObjects::NewItem(Offers offers, int32_t dictionary, int32_t ident,
                              const Properties& properties) {
  Object* item = New(offers, properties);
  item->dictionary = dictionary;
  item->ref_item = host_.FindItem(dictionary, ident);
  return item;
}

template <class Part>
Object* CheckObjects::NewList(const std::vector<Part>& parts, Offers offers) {
  Object* list = New(offers);
  for (const Part& part : parts) list->items.push_back(Build(part));
  return list;
}

Object* CheckObjects::Build(const Properties& properties) {
  return New(Offers::kCheckItem, properties);
}

Object* CheckObjects::Build(const CheckLine& line) {
  Object* item = NewItem(Offers::kCheckItem, line.dictionary, line.ident, line.properties);
  item->uni = line.uni;
  item->lists["Discounts"] = NewList(line.discounts);
  return item;
}

Object* CheckObjects::Build(const CheckSession& session) {
  Object* item =
      New(session.is_printed_check ? Offers::kPrintCheck : Offers::kCheckItem, session.properties);
  item->lists["Lines"] = NewList(session.lines);
  return item;
}

Object* CheckObjects::Build(const PayLine& line) {
  return NewItem(Offers::kCheckItem, kCurrencies, line.currency, line.properties);
}

Object* CheckObjects::Build(const PayBinding& binding) {
  Object* item = New(Offers::kPayBinding);
  item->lists["DiscParts"] = NewList(binding.discount_parts);
  item->lists["Taxes"] = NewList(binding.taxes);
  return item;
}

Object* CheckObjects::Build(const CurrencyLine& line) {
  Object* item = NewItem(Offers::kCurrencyLine, kCurrencies, line.currency, line.properties);
  item->items = NewList(line.bindings)->items;
  return item;
}

}  // namespace quib::sim
