/*
 * Keeps translations sorted by trimmed source text, so that lookup and insertion share one binary
 * search.
 */
#include "foundation/dictionary.h"

#include <algorithm>

#include "runtime/checked.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace quib {

bool TDictionary::Find(std::string_view text, size_t& index) const {
  const std::string_view key = Trim(text);
  // Relies on the sorted order. With the keys "a" and "c", looking up "b" gives index 1 and False,
  // which is where AddTranslate then inserts it.
  const auto place = std::partition_point(entries_.begin(), entries_.end(),
                                          [&](const auto& entry) { return entry->key < key; });
  index = Narrow<size_t>(place - entries_.begin());
  return place != entries_.end() && (*place)->key == key;
}

int32_t TDictionary::AddTranslate(std::string_view source, std::string_view translation,
                                  bool raise_on_eol) {
  // Tested before trimming, so even an LF at the very end is refused.
  if (source.find(Eol) != std::string_view::npos) {
    if (!raise_on_eol) return -1;
    throw Exception(Format("TDictionary.AddTranslate: EOL symbols are not allowed (%s)", {source}));
  }
  size_t index = 0;
  if (!Find(source, index)) {
    entries_.insert(entries_.begin() + Narrow<ptrdiff_t>(index),
                    std::make_unique<Entry>(Entry{.key = std::string(Trim(source))}));
  }
  entries_[index]->value = translation;
  // Holds only until a new source text sorts before this one and shifts it.
  return Narrow<int32_t>(index);
}

void TDictionary::FreeObjects() {
  for (const auto& entry : entries_) entry->value.clear();
}

const TDictionary::Entry& TDictionary::At(size_t index) const {
  if (index >= entries_.size()) ThrowRangeError();
  return *entries_[index];
}

}  // namespace quib
