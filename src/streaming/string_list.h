#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"
#include "streaming/streamable.h"

namespace quib {

// A list of texts, streamed as its defined property "Strings".
class TStringList : public TPersistent {
 public:
  QUIB_STREAMABLE(TStringList, TPersistent)

  std::vector<std::string> Strings;

  // Both go by CompareStrings.
  std::optional<size_t> IndexOf(std::string_view text) const;
  void Sort();
  // Negative, 0 or positive; without regard to case, unless overridden.
  virtual int CompareStrings(std::string_view a, std::string_view b) const {
    return CompareText(a, b);
  }

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
};

class TCompareList : public TStringList {
 public:
  QUIB_STREAMABLE(TCompareList, TStringList)

  int CompareStrings(std::string_view a, std::string_view b) const override { return a.compare(b); }
};

class tCompareListInsensitive : public TStringList {
 public:
  QUIB_STREAMABLE(tCompareListInsensitive, TStringList)
};

}  // namespace quib
