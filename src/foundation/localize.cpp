#include "foundation/localize.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "foundation/self_name.h"
#include "platform/file.h"
#include "platform/locale.h"
#include "platform/no_destructor.h"
#include "runtime/exceptions.h"
#include "runtime/path.h"
#include "runtime/text.h"

namespace quib {
namespace {

constexpr std::array<std::string_view, 9> kNeverDictionaries = {
    ".EXE", ".DLL", ".DPR", ".DOF", ".CFG", ".RES", ".INI", ".TXT", ".VMP"};

std::optional<TDictList>& TheDictList() {
  static NoDestructor<std::optional<TDictList>> list;
  return *list;
}

// Of the files named like `file_name`, each in the letter case it has on the disk.
std::vector<std::string> ExtensionsBeside(const std::string& file_name) {
  const std::string stem = WithExtension(file_name, "");
  std::vector<std::string> extensions;
  for (const std::string& name : platform::ListFiles(stem)) {
    if (platform::SameTextInLocale(WithExtension(name, ""), FileNameOf(stem))) {
      extensions.emplace_back(ExtensionOf(name));
    }
  }
  return extensions;
}

// The built-in language comes first.
std::vector<std::string> ExtensionsToLoad(const std::string& file_name) {
  std::vector<std::string> extensions = ExtensionsBeside(file_name);
  for (std::string& extension : extensions) {
    if (SameText(extension, TDictList::BuiltInExt)) extension.swap(extensions.front());
  }
  std::erase_if(extensions, [](const std::string& extension) {
    return std::count(kNeverDictionaries.begin(), kNeverDictionaries.end(), UpperCase(extension)) >
           0;
  });
  return extensions;
}

std::optional<TDictionary> TryToLoad(const std::string& file_name) {
  TDictionary dictionary;
  try {
    dictionary.LoadFromFile(file_name);
  } catch (const std::exception&) {
    return std::nullopt;  // A bad dictionary must not keep the module from loading.
  }
  if (dictionary.LangName.empty()) return std::nullopt;
  dictionary.Extension = UpperCase(dictionary.Extension);
  return dictionary;
}

TDictionary BuiltInDictionary() {
  TDictionary dictionary;
  dictionary.Extension = TDictList::BuiltInExt;
  dictionary.LangName = TDictList::BuiltInLang;
  dictionary.LayoutID = "00000409";
  dictionary.Charset = dictionary.OrgCharset = TDictList::BuiltInCharset;
  return dictionary;
}

}  // namespace

void TDictList::LoadForModule(const std::string& file_name) {
  for (const std::string& extension : ExtensionsToLoad(file_name)) {
    std::optional<TDictionary> dictionary = TryToLoad(WithExtension(file_name, extension));
    if (dictionary) dictionaries_.push_back(std::move(*dictionary));
  }
  if (dictionaries_.empty() || dictionaries_.front().Extension != BuiltInExt) {
    dictionaries_.insert(dictionaries_.begin(), BuiltInDictionary());
  }
}

const TDictionary& TDictList::operator[](size_t index) const {
  if (index >= dictionaries_.size()) ThrowRangeError();
  return dictionaries_[index];
}

std::string TDictList::Translate(std::string_view line) const {
  if (line.empty() || dictionaries_.empty()) return std::string(line);
  const TDictionary& active = dictionaries_.front();
  size_t index = 0;
  const bool translated = active.Find(line, index) && !active.Value(index).empty();
  return translated ? active.Value(index) : std::string(line);
}

bool TDictList::AllowTranslateObject(const void* object) const {
  bool allow = true;
  if (OnTranslateObject) OnTranslateObject(object, allow);
  return allow;
}

bool TDictList::AllowTranslateProperty(const void* object, std::string_view property) const {
  bool allow = true;
  if (OnTranslateProperty) OnTranslateProperty(object, property, allow);
  return allow;
}

void StartLocalize() { TheDictList().emplace().LoadForModule(GetModuleSelfPathName()); }

void StopLocalize() { TheDictList().reset(); }

const TDictList* DictList() { return TheDictList() ? &*TheDictList() : nullptr; }

std::string Translate(std::string_view text) {
  const TDictList* list = DictList();
  if (list == nullptr) return std::string(text);

  std::string translated;
  for (size_t end = 0; (end = text.find(kCrLf)) != std::string_view::npos;) {
    translated.append(list->Translate(text.substr(0, end))).append(kCrLf);
    text.remove_prefix(end + kCrLf.size());
  }
  return translated + list->Translate(text);
}

}  // namespace quib
