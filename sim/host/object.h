// The host's objects: dictionary items, and the parts of a check.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/host/description.h"
#include "sim/host/vtable.h"

namespace quib::sim {

// Both answer nothing for a null `value`; the first also for a text that is no number.
std::optional<int64_t> AsInteger(const Value* value);
std::optional<std::string> AsText(const Value* value);

// Null when the map lacks the key.
template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found != map.end() ? &found->second : nullptr;
}

// The interface that an object offers.
enum class Offers {
  kNothing,
  kReferentItem,
  kClassifierItem,
  kList,
  kCheckItem,
  kPrintCheck,
  kCurrencyLine,
  kPayBinding,
};

class HandleTable;

// Has a handle for as long as it lives. It must not change while a module may be reading it.
struct Object : Interface {
  Object(Offers offers, Meter& its_meter, HandleTable& table);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // The methods of all the interfaces; object.cpp gives each its slots.
  int32_t Ident() const { return ident; }
  int32_t Code() const { return code; }
  uint8_t OrdProperty(const char* name, int32_t* value) const;
  HostObject Handle() const { return handle; }
  int32_t Dictionary() const { return dictionary; }
  Interface* RefItem() const { return ref_item; }
  int32_t Uni() const { return uni; }
  int64_t IntProperty(const char* name, int64_t fallback) const;
  Interface* List(const char* name) const;
  Interface* PayLines() const { return List("PayLines"); }
  Interface* Taxes() const { return List("Taxes"); }
  Interface* DiscParts() const { return List("DiscParts"); }
  int32_t Count() const;
  Interface* Item(int32_t index) const;

  HandleTable& handles;
  const HostObject handle;
  Properties properties;
  // Of a dictionary item.
  int32_t ident = 0;
  int32_t code = 0;
  // Of a check item.
  int32_t dictionary = 0;
  int32_t uni = 0;
  Object* ref_item = nullptr;
  std::map<std::string, Object*, std::less<>> lists;
  // A list's items, a printed check's currency lines, or a currency line's pay bindings.
  std::vector<Object*> items;
};

// Any thread may use it. No handle is given out twice, so a stale one is noticed.
class HandleTable {
 public:
  HostObject Add(Object& object);
  void Remove(HostObject handle);
  // Raises for a handle that names no live object.
  Object& At(HostObject handle) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HostObject, Object*> objects_;
  uint32_t last_ = 0x80000000;  // Negative, when it travels as an ordinal property.
};

}  // namespace quib::sim
