// The translations into one language, and the two forms of their file.
//
// The text form is the bytes 04 "LNG" and a scrambled body of lines that end in LF: the language's
// name; up to three settings, each behind a line of one blank; then source texts and translations
// in turn. The XML form is UTF-8, and is only read:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Data langName="English" layoutID="00000409" fromCharset="204" toCharset="204">
//     <Item from="source text" to="translation"/>
//   </Data>
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/charset.h"
#include "runtime/short_string.h"
#include "runtime/stream.h"

namespace quib {

// Sorted by source text, byte by byte. Any number of threads may read it while none changes it.
class TDictionary {
 public:
  static constexpr char Eol = '\n';

  std::string SFileName;                 // Where it was last loaded from or saved to.
  ShortString<4> Extension;              // Names the language: ".ENG".
  std::string LangName;                  // Without one, this is no dictionary.
  ShortString<8> LayoutID;               // The language's keyboard layout.
  int32_t Charset = kRussianCharset;     // Of the translations.
  int32_t OrgCharset = kRussianCharset;  // Of the source texts.

  size_t Count() const { return entries_.size(); }
  // Both raise RangeError for an index beyond the last entry.
  const std::string& Key(size_t index) const { return At(index).key; }
  const std::string& Value(size_t index) const { return At(index).value; }

  // Looks the trimmed text up. `index` becomes its place, or the place it would take.
  bool Find(std::string_view text, size_t& index) const;

  // Stores the translation under the trimmed source text, in place of any earlier one, and answers
  // its index. A source text that holds an LF is not stored: that raises, or answers -1.
  int32_t AddTranslate(std::string_view source, std::string_view translation, bool raise_on_eol);

  // Forgets the translations and keeps the source texts.
  void FreeObjects();
  void Clear() { entries_.clear(); }

  // The loaders add to what is there. A file of neither form loads nothing; one that cannot be
  // read, or whose XML form is damaged, raises.
  void LoadFromFile(const std::string& file_name);
  void LoadFromXML(const std::string& file_name);
  // The body of the text form, unscrambled. A last line without its LF is left out.
  void LoadFromStream(TStream& stream);

  // Both cut every line to 255 characters. The file's name gets `Extension` in place of its own.
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const std::string& file_name);

  // Unscramble and scramble the rest of `sour`. False when `dest` did not take it all.
  [[nodiscard]] static bool OpenData(TStream& sour, TStream& dest);
  [[nodiscard]] static bool CloseData(TStream& sour, TStream& dest) { return OpenData(sour, dest); }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };

  const Entry& At(size_t index) const;

  // By pointer, so that a file in no order does not shift the texts about while it loads.
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace quib
