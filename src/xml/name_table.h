#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/ref.h"

namespace quib {

// The binary form stores buckets by this hash, so it cannot change.
constexpr uint32_t NameHashKey(std::string_view name) {
  uint32_t hash = 0;
  for (const char c : name) hash = hash * 33 + static_cast<unsigned char>(c);
  return hash;
}

// The names of a document. Their IDs count from 0 in the order of registration and never change.
class TXmlNameTable final : public RefCounted {
 public:
  // The ID of the empty name.
  static constexpr int32_t kNoName = -1;

  // Every table begins with these.
  enum BuiltIn : int32_t { kTextID, kCDATASectionID, kCommentID, kDocumentID, kXmlID };
  static constexpr std::array<std::string_view, 5> kBuiltInNames = {"#text", "#cdata-section",
                                                                    "#comment", "#document", "xml"};

  TXmlNameTable();

  // Registers a name that the table lacks. With `any_case_first`, the name with its first letter
  // in the other case will do as well, when the exact one is not there.
  int32_t GetID(std::string_view name, bool any_case_first);

  // Valid as long as the table. Empty for a negative ID; raises RangeError for one not given out.
  std::string_view GetName(int32_t id) const {
    if (id < 0) return {};
    if (id >= Count()) ThrowRangeError();
    return names_[static_cast<size_t>(id)];
  }

  int32_t Count() const { return static_cast<int32_t>(names_.size()); }

  // Answers the ID if GetID can have given it out, and raises RangeError otherwise.
  int32_t Checked(int32_t id) const {
    if (id < kNoName || id >= Count()) ThrowRangeError();
    return id;
  }

  // The ID here of the name that has `id` in `other`.
  int32_t Translate(int32_t id, const TXmlNameTable& other) {
    return &other == this ? id : GetID(other.GetName(id), false);
  }

  // Gives the name the next ID, whether or not it has one already.
  int32_t Append(std::string_view name);

  // The number of hash buckets that the binary form lists; at least 1. Lookups use a smaller index
  // that grows with the names, which keeps a new table cheap.
  int32_t BucketCount() const { return bucket_count_; }
  void SetBucketCount(int32_t count);

 private:
  // The slot of the index that holds the name's ID, or the free one where that belongs.
  int32_t& SlotOf(std::string_view name);
  void RebuildIndex(size_t slots);

  std::pmr::monotonic_buffer_resource characters_;
  std::vector<std::string_view> names_;
  std::vector<int32_t> index_;  // Open addressing; a power of two in size, at most half full.
  int32_t bucket_count_ = 4096;
};

using IXmlNameTable = Ref<TXmlNameTable>;

}  // namespace quib
