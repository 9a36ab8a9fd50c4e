#include "streaming/string_list.h"

#include <algorithm>

#include "streaming/net_reader.h"
#include "streaming/net_writer.h"

namespace quib {

std::optional<size_t> TStringList::IndexOf(std::string_view text) const {
  for (size_t index = 0; index < Strings.size(); ++index) {
    if (CompareStrings(Strings[index], text) == 0) return index;
  }
  return std::nullopt;
}

void TStringList::Sort() {
  std::stable_sort(Strings.begin(), Strings.end(),
                   [this](const auto& a, const auto& b) { return CompareStrings(a, b) < 0; });
}

void TStringList::Assign(const TPersistent* source) {
  const auto* list = dynamic_cast<const TStringList*>(source);
  if (list == nullptr) return TPersistent::Assign(source);
  Strings = list->Strings;
}

void TStringList::DefineProperties(TFiler& filer) {
  const auto read = [this](TNetReader& reader) {
    reader.ReadListBegin();
    Strings.clear();
    while (!reader.EndOfList()) Strings.push_back(reader.ReadString());
    reader.ReadListEnd();
  };
  const auto write = [this](TNetWriter& writer) {
    writer.WriteListBegin();
    for (const std::string& text : Strings) writer.WriteText(text);
    writer.WriteListEnd();
  };
  filer.DefineProperty("Strings", read, write, !Strings.empty());
}

}  // namespace quib
