#include "xml/name_table.h"

#include <algorithm>
#include <functional>
#include <string>

#include "runtime/checked.h"
#include "runtime/text.h"

namespace quib {
namespace {

// Enough for the vocabulary of an order.
constexpr size_t kFirstIndexSize = 64;

// Similar names have neighbouring hash keys, which would crowd one stretch of the index.
uint32_t Scatter(uint32_t hash) {
  hash *= 0x9E3779B1;
  return hash ^ (hash >> 16);
}

// Names are too short to be worth a call of memcmp.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), std::equal_to<>());
}

std::string WithOtherCaseFirst(std::string_view name) {
  std::string other(name);
  other[0] = other[0] == LowerCase(other[0]) ? UpperCase(other[0]) : LowerCase(other[0]);
  return other;
}

}  // namespace

TXmlNameTable::TXmlNameTable() : characters_(std::pmr::new_delete_resource()) {
  names_.reserve(kFirstIndexSize / 2);
  names_.assign(kBuiltInNames.begin(), kBuiltInNames.end());
  RebuildIndex(kFirstIndexSize);
}

int32_t TXmlNameTable::GetID(std::string_view name, bool any_case_first) {
  if (name.empty()) return kNoName;
  int32_t id = SlotOf(name);
  if (id == kNoName && any_case_first) id = SlotOf(WithOtherCaseFirst(name));
  return id == kNoName ? Append(name) : id;
}

int32_t TXmlNameTable::Append(std::string_view name) {
  if (names_.size() >= index_.size() / 2) RebuildIndex(CheckedMul(index_.size(), 2));
  auto* copy = static_cast<char*>(characters_.allocate(name.size() + 1, alignof(char)));
  std::copy(name.begin(), name.end(), copy);

  const auto id = Narrow<int32_t>(names_.size());
  names_.emplace_back(copy, name.size());
  if (int32_t& slot = SlotOf(name); slot == kNoName) slot = id;
  return id;
}

void TXmlNameTable::SetBucketCount(int32_t count) {
  if (count < 1) ThrowRangeError();
  bucket_count_ = count;
}

int32_t& TXmlNameTable::SlotOf(std::string_view name) {
  const size_t mask = index_.size() - 1;
  for (size_t at = Scatter(NameHashKey(name));; ++at) {
    int32_t& slot = index_[at & mask];
    if (slot == kNoName || SameName(names_[static_cast<size_t>(slot)], name)) return slot;
  }
}

void TXmlNameTable::RebuildIndex(size_t slots) {
  index_.assign(slots, kNoName);
  // Backwards, so that a name that was appended twice is found by its first ID.
  for (int32_t id = Count() - 1; id >= 0; --id) SlotOf(GetName(id)) = id;
}

}  // namespace quib
