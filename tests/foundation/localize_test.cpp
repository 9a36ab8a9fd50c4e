#include "foundation/localize.h"

#include <map>

#include "foundation/self_name.h"
#include "foundation/string_stream.h"
#include "platform/file.h"
#include "runtime/exceptions.h"
#include "runtime/scope.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Hex;
using test::Thrown;
using test::WriteWholeFile;
using testing::ElementsAre;
using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kCardInCp1251 = "\xCA\xE0\xF0\xF2\xE0";  // Карта

std::string TextForm(std::string body) {
  for (char& byte : body) byte ^= 0x5A;
  return "\x04LNG" + body;
}

std::string XmlForm(const std::string& attributes, const std::string& items) {
  return R"(<?xml version="1.0" encoding="utf-8"?><Data )" + attributes + ">" + items + "</Data>";
}

Entries EntriesOf(const TDictionary& dictionary) {
  Entries entries;
  for (size_t i = 0; i < dictionary.Count(); ++i) {
    entries.emplace_back(dictionary.Key(i), dictionary.Value(i));
  }
  return entries;
}

std::string SettingsOf(const TDictionary& dictionary) {
  return dictionary.LangName + '|' + std::string(dictionary.LayoutID) + '|' +
         std::to_string(dictionary.Charset) + '|' + std::to_string(dictionary.OrgCharset);
}

TEST(Charset, ConvertsUtf8IntoTheCharsetsCodePage) {
  EXPECT_EQ(Utf8ToString("Карта №5", 204), kCardInCp1251 + std::string(" \xB9") + "5");
  EXPECT_EQ(Utf8ToString("č", 238), "\xE8");
  EXPECT_EQ(Utf8ToString("é", 0), "\xE9");
  EXPECT_EQ(Utf8ToString(std::string("a\0\xD0", 3), 1), "a");
  EXPECT_EQ(Utf8ToString("", 99), "");
  EXPECT_THROW(Utf8ToString("a", 99), OsError);
  for (const std::string malformed : {"\xD0", "\xD0z", "\xE2\x84", "\xF0\x9F\x98\x80"}) {
    EXPECT_EQ(Thrown([&] { Utf8ToString(malformed, 204); }).message,
              "Wrong charset: utf8 is needed (" + malformed + ")");
  }
}

TEST(Dictionary, KeepsTrimmedKeysInByteOrder) {
  TDictionary dictionary;
  EXPECT_EQ(dictionary.AddTranslate("\xE0", "high", true), 0);
  EXPECT_EQ(dictionary.AddTranslate(" b\t", "first", true), 0);
  EXPECT_EQ(dictionary.AddTranslate("B", "upper", true), 0);
  EXPECT_EQ(dictionary.AddTranslate("b", "second", true), 1);
  EXPECT_EQ(dictionary.AddTranslate("a\nb", "", false), -1);
  EXPECT_EQ(Thrown([&] { dictionary.AddTranslate("a\n", "", true); }).message,
            "TDictionary.AddTranslate: EOL symbols are not allowed (a\n)");
  EXPECT_EQ(EntriesOf(dictionary), (Entries{{"B", "upper"}, {"b", "second"}, {"\xE0", "high"}}));

  size_t index = 0;
  EXPECT_FALSE(dictionary.Find("c", index));
  EXPECT_EQ(index, 2U);
  dictionary.FreeObjects();
  EXPECT_EQ(dictionary.Value(2), "");
  dictionary.Clear();
  EXPECT_THROW(dictionary.Key(0), RangeError);
}

TEST(Dictionary, ReadsAsManySettingsAndPairsAsTheBodyHas) {
  const struct {
    const char* body;
    const char* settings;
    Entries entries;
  } cases[] = {
      {"No line end", "||204|204", {}},
      {"L\nk\nv\r\n \n1\nlost\nno line end", "L||204|204", {{"k", "v\r"}}},
      {"L\n \n123456789\nk\nv\n \n1\n", "L|12345678|204|204", {{"k", "v"}}},
      {"L\n \nid\n \nx\n \n238\n \n7\n\t\nskipped\n", "L|id|204|238", {}},
      {"L\n \nid\n \n0\n \n1", "L|id|0|204", {}},
  };
  for (const auto& c : cases) {
    TDictionary dictionary;
    tStringStream body(c.body);
    dictionary.LoadFromStream(body);
    EXPECT_EQ(SettingsOf(dictionary), c.settings) << c.body;
    EXPECT_EQ(EntriesOf(dictionary), c.entries) << c.body;
  }
}

TEST(Dictionary, SavesTheTextFormUnderItsOwnExtension) {
  const test::TempFolder folder;
  TDictionary saved;
  saved.Extension = ".eng";
  saved.LangName = "En";
  saved.LayoutID = "9";
  saved.OrgCharset = 1;
  saved.AddTranslate("K", "V", true);
  saved.SaveToFile(folder.Path("QUIB.dll"));
  EXPECT_EQ(saved.SFileName, folder.Path("QUIB.eng"));
  EXPECT_EQ(test::ReadWholeFile(saved.SFileName),
            Hex("04 4C 4E 47 | 1F 34 50 | 7A 50 63 50 | 7A 50 68 6A 6E 50 | 7A 50 6B 50 |"
                "11 50 0C 50"));

  saved.AddTranslate("long", std::string(300, 'x'), true);
  saved.SaveToFile(saved.SFileName);
  TDictionary loaded;
  loaded.AddTranslate("A", "stays", true);
  loaded.LoadFromFile(saved.SFileName);
  EXPECT_EQ(SettingsOf(loaded), "En|9|204|1");
  EXPECT_EQ(loaded.Extension.view(), ".ENG");
  EXPECT_EQ(EntriesOf(loaded),
            (Entries{{"A", "stays"}, {"K", "V"}, {"long", std::string(255, 'x')}}));
}

TEST(Dictionary, ConvertsEachSideOfTheXmlFormIntoItsOwnCharset) {
  const test::TempFolder folder;
  const std::string path = folder.Path("QUIB.Czech");
  WriteWholeFile(path, "\xEF\xBB\xBF" + XmlForm(R"(fromCharset="204" toCharset="238"
                                                   langName="Čeština" layoutID="000004050")",
                                                R"(<A from=" Карта" to="č"/><B from="x"/>)"));
  TDictionary dictionary;
  dictionary.LoadFromFile(path);
  EXPECT_EQ(SettingsOf(dictionary),
            "\xC8"
            "e\x9Atina|00000405|238|204");
  EXPECT_EQ(dictionary.Extension.view(), ".Cze");
  EXPECT_EQ(dictionary.SFileName, path);
  EXPECT_EQ(EntriesOf(dictionary), (Entries{{"x", ""}, {kCardInCp1251, "\xE8"}}));

  WriteWholeFile(path, XmlForm(R"(langName="é")", ""));
  dictionary.LoadFromFile(path);
  EXPECT_EQ(SettingsOf(dictionary), "\xE9||0|0");
}

TDictList LoadBeside(const std::map<std::string, std::string>& files) {
  const test::TempFolder folder;
  platform::CreateFolder(folder.Path("QUIB.dir"));
  for (const auto& [name, content] : files) WriteWholeFile(folder.Path(name), content);
  TDictList list;
  list.LoadForModule(folder.Path("QUIB.dll"));
  return list;
}

std::vector<std::string> ExtensionsOf(const TDictList& list) {
  std::vector<std::string> extensions;
  for (size_t i = 0; i < list.Count(); ++i) extensions.push_back(list.GetLangExts(i));
  return extensions;
}

TEST(DictList, EnglishOfEitherFormComesFirstWhateverTheCaseOfItsExtension) {
  const std::string other = TextForm("Other\n" + std::string(kCardInCp1251) + "\nwrong\n");
  for (const std::string& english :
       {TextForm("English\n" + std::string(kCardInCp1251) + "\nCard\n"),
        XmlForm(R"(langName="English" fromCharset="204")", R"(<T from="Карта" to="Card"/>)")}) {
    const TDictList list = LoadBeside({{"QUIB.ARA", other},
                                       {"QUIB.DEU", other},
                                       {"QUIB.eNg", english},
                                       {"QUIB.rus", other},
                                       {"QUIB.dll", other},
                                       {"QUIB.Ini", other},
                                       {"QUIB.old.RUS", other},
                                       {"QUIB2.RUS", other}});
    EXPECT_THAT(ExtensionsOf(list), ElementsAre(".ENG", ".DEU", ".ARA", ".RUS"));
    EXPECT_EQ(list.Translate(kCardInCp1251), "Card");
  }
}

TEST(DictList, ADamagedFileIsDroppedWholeAndTheOthersLoad) {
  const std::string item = R"(<T from="a" to="b"/>)";
  for (const std::string& damaged : {
           std::string("\x04LN"),
           std::string("English\na\nb\n"),
           TextForm("English"),
           XmlForm(R"(langName="E")", item + "<Open>"),
           XmlForm(R"(layoutID="1")", item),
           XmlForm(R"(langName="E" toCharset="99")", item),
           XmlForm(R"(langName="E" toCharset="x")", item),
           XmlForm(R"(langName="E" fromCharset="4294967500")", item),
           XmlForm(R"(langName="E")", item + R"(<T from="c&#10;d"/>)"),
           XmlForm(R"(langName="E")", item + "<T from=\"\xCA\xE0\"/>"),
           std::string(R"(<?xml version="1.0"?><Other langName="E"/>)"),
       }) {
    const TDictList list = LoadBeside({{"QUIB.ENG", damaged}, {"QUIB.RUS", TextForm("R\na\nc\n")}});
    ASSERT_THAT(ExtensionsOf(list), ElementsAre(".ENG", ".RUS")) << damaged;
    EXPECT_EQ(SettingsOf(list[0]), "English|00000409|204|204") << damaged;
    EXPECT_EQ(list.Translate("a"), "a") << damaged;
  }
}

TEST(DictList, AllowsWhatNoHandlerForbids) {
  TDictList list;
  EXPECT_TRUE(list.AllowTranslateObject(&list) && list.AllowTranslateProperty(&list, "Name"));
  list.OnTranslateObject = [](const void* object, bool& allow) { allow &= object != nullptr; };
  list.OnTranslateProperty = [](const void*, std::string_view name, bool& allow) {
    allow &= name != "Name";
  };
  EXPECT_TRUE(list.AllowTranslateObject(&list) && list.AllowTranslateProperty(&list, "Hint"));
  EXPECT_FALSE(list.AllowTranslateObject(nullptr) || list.AllowTranslateProperty(&list, "Name"));
}

TEST(Translate, GoesLineByLineThroughTheDictionaryBesideTheModuleWhileStarted) {
  const std::string path = WithExtension(GetModuleSelfPathName(), ".eng");
  const OnExit remove([&] { platform::RemoveFile(path); });
  for (const std::string& dictionary :
       {TextForm("English\none\n1\nempty\n\ncard\n" + std::string(kCardInCp1251) + "\n"),
        XmlForm(R"(langName="English" toCharset="204")",
                R"(<T from="one" to="1"/><T from="empty"/><T from="card" to="Карта"/>)")}) {
    WriteWholeFile(path, dictionary);
    StartLocalize();
    EXPECT_EQ(Translate(" one \r\nOne\r\n\r\n empty\r\none\r\n"),
              "1\r\nOne\r\n\r\n empty\r\n1\r\n");
    EXPECT_EQ(Translate("one\none\rone"), "one\none\rone");
    EXPECT_EQ(Translate("card"), kCardInCp1251);
    StopLocalize();
    EXPECT_EQ(Translate("one"), "one");
  }

  platform::RemoveFile(path);
  StartLocalize();
  EXPECT_THAT(ExtensionsOf(*DictList()), ElementsAre(".ENG"));
  EXPECT_EQ(Translate("one"), "one");
  StopLocalize();
}

}  // namespace
}  // namespace quib
