// Masks select the properties that a write includes. A mask is a comma list of entries, in any
// case; a leading "!" inverts it.
//
//   NAME  *  PREFIX*  CLASS:NAME     properties of the object itself
//   NAME.SUB  NAME.(LIST)            the sub-object NAME, and what is selected inside it
//   NAME.CLASS(LIST)                 the same; CLASS is carried along but selects nothing
//   {LIST}  ITEMS.SUB                in the mask of a collection: what is selected of each item
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace quib {

class tMask;

// No mask at all selects everything.
using OptionalMask = std::optional<tMask>;

class tMask {
 public:
  bool NotMask = false;
  bool AnyMask = false;
  std::string FilterClassName;

  bool empty() const { return entries_.empty(); }
  // Adds one entry, trimmed, unless it is empty.
  void Add(std::string_view entry);
  // Adds the entries of a mask text. Raises ConversionError for a quote that is not closed.
  void ParseMask(std::string_view text);

  // `name` is in upper case; `class_name` is empty for a defined property.
  bool PropInMask(std::string_view name, std::string_view class_name) const;
  // Leaves NotMask out of account.
  bool StringInMask(std::string_view text) const;

  // The masks of the sub-object in the property `name`, which is in upper case, and of the items
  // of a collection whose mask this is. Both report error 336 for a malformed entry.
  OptionalMask GetSubMask(std::string_view name) const;
  OptionalMask CollectionSubmask() const;

  friend bool operator==(const tMask&, const tMask&) = default;

 private:
  void MergeSelection(std::string_view selection, std::string_view entry);
  void ParseSubList(std::string_view text);

  std::set<std::string, TextLess> entries_;
};

// The mask of a whole write: none for "*".
OptionalMask ParseMask(std::string_view text);

}  // namespace quib
