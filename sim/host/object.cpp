#include "sim/host/object.h"

#include "runtime/checked.h"
#include "runtime/number_text.h"

namespace quib::sim {
namespace {

std::map<Offers, InterfaceKind> MakeKinds() {
  const InterfaceKind unknown;
  const InterfaceKind referent = unknown.Extended("C86C3ADC-C752-4595-8532-D9877C9C78DF",
                                                  {{3, Register<&Object::Ident>()},
                                                   {9, Register<&Object::Code>()},
                                                   {14, Stdcall<&Object::OrdProperty>()}});
  const InterfaceKind classifier = referent.Extended("CF4EC32A-0A0D-47CF-9543-B8B0AC751278", {});
  const InterfaceKind list =
      unknown.Extended("ED37F864-E9C6-4B24-BF94-8226C1BFDE78",
                       {{7, Stdcall<&Object::Count>()}, {8, ResultFirst<&Object::Item>()}});
  const InterfaceKind item = unknown.Extended("5311878B-4A06-46D6-8BA8-61ECFE84007F",
                                              {{3, Stdcall<&Object::Handle>()},
                                               {5, Stdcall<&Object::Dictionary>()},
                                               {9, ResultFirst<&Object::RefItem>()},
                                               {10, Stdcall<&Object::Uni>()},
                                               {11, Stdcall<&Object::IntProperty>()},
                                               {12, ResultFirst<&Object::List>()}});
  const InterfaceKind print_check =
      item.Extended("1BC1EE02-3FCA-42B7-AB60-2C9D6341A73D", {{14, ResultFirst<&Object::PayLines>()},
                                                             {16, Stdcall<&Object::Count>()},
                                                             {17, ResultFirst<&Object::Item>()}});
  const InterfaceKind currency_line =
      item.Extended("A387F04F-228B-471F-8D1A-70C626EC1004",
                    {{16, Stdcall<&Object::Count>()}, {17, ResultFirst<&Object::Item>()}});
  const InterfaceKind pay_binding = item.Extended(
      "", {{19, ResultFirst<&Object::Taxes>()}, {20, ResultFirst<&Object::DiscParts>()}});
  return {{Offers::kNothing, unknown},
          {Offers::kReferentItem, referent},
          {Offers::kClassifierItem, classifier},
          {Offers::kList, list},
          {Offers::kCheckItem, item},
          {Offers::kPrintCheck, print_check},
          {Offers::kCurrencyLine, currency_line},
          {Offers::kPayBinding, pay_binding}};
}

const InterfaceKind& KindOf(Offers offers) {
  static const std::map<Offers, InterfaceKind> kinds = MakeKinds();
  return kinds.at(offers);
}

}  // namespace

std::optional<int64_t> AsInteger(const Value* value) {
  if (value == nullptr) return std::nullopt;
  const auto* text = std::get_if<std::string>(value);
  return text != nullptr ? TryStrToInt64(*text) : std::get<int64_t>(*value);
}

std::optional<std::string> AsText(const Value* value) {
  if (value == nullptr) return std::nullopt;
  const auto* text = std::get_if<std::string>(value);
  return text != nullptr ? *text : std::to_string(std::get<int64_t>(*value));
}

Object::Object(Offers offers, Meter& its_meter, HandleTable& table)
    : Interface(KindOf(offers), its_meter), handles(table), handle(table.Add(*this)) {}

Object::~Object() { handles.Remove(handle); }

uint8_t Object::OrdProperty(const char* name, int32_t* value) const {
  const std::optional<int64_t> found = AsInteger(Find(properties, std::string_view(name)));
  if (found) *value = LowBits<int32_t>(*found);
  return Truth(found.has_value());
}

int64_t Object::IntProperty(const char* name, int64_t fallback) const {
  return AsInteger(Find(properties, std::string_view(name))).value_or(fallback);
}

Interface* Object::List(const char* name) const {
  Object* const* list = Find(lists, std::string_view(name));
  return list != nullptr ? *list : nullptr;
}

int32_t Object::Count() const { return Narrow<int32_t>(items.size()); }

Interface* Object::Item(int32_t index) const { return items.at(Narrow<size_t>(index)); }

HostObject HandleTable::Add(Object& object) {
  const std::lock_guard lock(mutex_);
  return objects_.emplace(HostObject{++last_}, &object).first->first;
}

void HandleTable::Remove(HostObject handle) {
  const std::lock_guard lock(mutex_);
  objects_.erase(handle);
}

Object& HandleTable::At(HostObject handle) const {
  const std::lock_guard lock(mutex_);
  Object* const* object = Find(objects_, handle);
  Require(object != nullptr, "The module hands back only handles of live objects");
  return **object;
}

}  // namespace quib::sim
