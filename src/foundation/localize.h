// Translation of the texts that reach users, through the dictionaries beside the module's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dictionary.h"

namespace quib {

// The dictionaries of one module. Only the first one translates.
class TDictList {
 public:
  // The language of the first dictionary. Without a file for it, an empty one stands in.
  static constexpr std::string_view BuiltInExt = ".ENG";
  static constexpr std::string_view BuiltInLang = "English";
  static constexpr int32_t BuiltInCharset = kRussianCharset;

  // Loads the files that differ from `file_name` only in their extension. One that is damaged or
  // is no dictionary is dropped without a word.
  void LoadForModule(const std::string& file_name);
  void FreeAll() { dictionaries_.clear(); }

  size_t Count() const { return dictionaries_.size(); }
  // Both raise RangeError for an index beyond the last dictionary.
  const TDictionary& operator[](size_t index) const;
  std::string GetLangExts(size_t index) const { return std::string((*this)[index].Extension); }

  // The line itself when it has no translation, or an empty one.
  std::string Translate(std::string_view line) const;

  // True, unless the matching handler is set and clears `allow`.
  bool AllowTranslateObject(const void* object) const;
  bool AllowTranslateProperty(const void* object, std::string_view property) const;

  std::function<void(const void* object, bool& allow)> OnTranslateObject;
  std::function<void(const void* object, std::string_view property, bool& allow)>
      OnTranslateProperty;

 private:
  std::vector<TDictionary> dictionaries_;
};

// Loads the module's dictionaries. They do not change until StopLocalize, so in between any thread
// may translate.
void StartLocalize();
void StopLocalize();

// Null while not started.
const TDictList* DictList();

// Translates each line by itself; only CR LF ends one. While not started, answers the text as it
// is.
std::string Translate(std::string_view text);

}  // namespace quib
