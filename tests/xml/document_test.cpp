/*
 * Checks the document as a whole: how it is created, which code page it names, how it shares name
 * tables, and how it loads and saves through strings, streams, files and resources. Loading
 * accepts both XML text and the binary form, so several tests pass one where the other might be
 * expected. Faults are compared by message or type, and the document or file is then looked at
 * again to see what the failed call left.
 */
#include "platform/abi.h"
#include "runtime/memory_stream.h"
#include "runtime/scope.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

constexpr std::string_view kNoRoot = "XmlTreeException: Error: no root element";

TEST(XmlDocument, ANewOneHasADeclarationAndARoot) {
  const IXmlDocument document = CreateXmlDocument("root");
  EXPECT_EQ(document->Get_XML(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root/>");
  document->NewDocument("1.1", "cp866", "other");
  EXPECT_EQ(Outline(*document), "pi xml:[version=1.1][encoding=cp866]|other");
  EXPECT_EQ(document->CodePage(), 866U);

  // Setting the text replaces all children, the declaration and the root included.
  document->Set_Text("x");
  EXPECT_EQ(Outline(*document), "text:x");
  EXPECT_FALSE(document->Get_DocumentElement());

  EXPECT_EQ(CreateXmlDocument()->Get_XML(), "");
  // Without a first child there is nothing to take the encoding from.
  EXPECT_THROW(CreateXmlDocument()->Get_Encoding(), RangeError);
}

TEST(XmlDocument, TheFirstChildNamesTheCodePage) {
  // The encoding is read from the first child, whether declaration or root, and the first letter
  // of the attribute may differ in case. An unknown encoding gives 0. A comment in front hides the
  // root's attribute, which leaves the default, 1251.
  const std::pair<std::string_view, uint32_t> cases[] = {
      {"<?xml encoding='utf-8'?><a/>", 65001},
      {"<?xml encoding='koi8-r'?><a/>", 0},
      {"<a Encoding='ibm866'/>", 866},
      {"<!----><a encoding='utf-8'/>", 1251},
  };
  for (const auto& [text, code_page] : cases) {
    EXPECT_EQ(LoadXmlDocumentFromXML(text)->CodePage(), code_page) << text;
  }

  const IXmlDocument document = CreateXmlDocument("a", "1.0", "koi8-r");
  EXPECT_EQ(document->CodePage(), 0U);
  // The hook is asked for encodings that are not built in, so koi8-r now gets a code page.
  const ScopedValue hook(EncodingToCodePage, [](std::string_view) -> uint16_t { return 20866; });
  EXPECT_EQ(document->CodePage(), 20866U);
}

TEST(XmlDocument, SharesOnlyANameTableOfTheCallersOwn) {
  StartXml();
  // Declared before the documents, so they are released first and StopXml runs last.
  const OnExit stop(StopXml);
  const IXmlDocument first = CreateXmlDocument("a", "1.0", "", DefaultNameTable());
  // Still just the five built-in names: the document was offered the default table but put "a"
  // into one of its own.
  EXPECT_EQ(DefaultNameTable()->Count(), 5);
  EXPECT_NE(CreateXmlDocument()->Get_NameTable(), first->Get_NameTable());
  EXPECT_EQ(CreateXmlDocument("b", "1.0", "", first->Get_NameTable())->Get_NameTable(),
            first->Get_NameTable());
}

TEST(XmlDocument, LoadingReplacesEverythingAndKeepsWhatCameBeforeAFault) {
  const IXmlDocument document = CreateXmlDocument("old");
  document->SetAttr("own", "1");
  EXPECT_THROW(document->LoadXML("<a><b x='1' y/></a>"), XmlTreeException);
  // The attribute y has no value, which stops the reading there. What was read before it stays,
  // and the old root and the document's own attribute are gone.
  EXPECT_EQ(Outline(*document), "a(b[x=1])");
  EXPECT_EQ(document->Get_AttrCount(), 0);

  for (const char* text : {"", "<!-- x -->", "text"}) {
    EXPECT_EQ(Fault([&] { document->LoadXML(text); }), kNoRoot);
    TMemoryStream stream(text);
    EXPECT_EQ(Fault([&] { document->Load(stream); }), kNoRoot);
  }
}

TEST(XmlDocument, TextMustFillItsStreamButTheBinaryFormNeedNot) {
  const IXmlDocument document = CreateXmlDocument();
  TMemoryStream text("..<a>more than fourteen bytes</a>");
  text.SetPosition(2);
  // Text is read by the length of the whole stream, so starting at position 2 leaves two bytes too
  // few.
  EXPECT_THROW(document->Load(text), ReadError);

  // The signature with nothing after it is taken as text, where the space after "<" cannot start a
  // name.
  TMemoryStream signature(BinXmlSignature);
  EXPECT_EQ(Fault([&] { document->Load(signature); }),
            TreeFault(R"(Name must start with letter or "_")"));

  // Only LoadXML asks a binary form for a root element.
  const std::string empty = CreateXmlDocument()->Get_BinaryXML();
  TMemoryStream binary(".." + empty);
  binary.SetPosition(2);
  document->Set_Text("old");
  document->Load(binary);
  EXPECT_EQ(document->ChildCount(), 0);
  EXPECT_EQ(Fault([&] { document->LoadXML(empty); }), kNoRoot);
}

TEST(XmlDocument, Files) {
  const TempFolder folder;
  const std::string path = folder.Path("a.xml");
  EXPECT_THROW(LoadXmlDocument(path), FileOpenError);

  const IXmlDocument document = LoadXmlDocumentFromXML("<a>more than fourteen bytes</a>");
  document->SaveBinary(path);
  EXPECT_EQ(ReadWholeFile(path), document->Get_BinaryXML());
  // Load recognises the binary form in the file, and Save then writes text to the same path.
  LoadXmlDocument(path)->Save(path);
  EXPECT_EQ(ReadWholeFile(path), "\r\n<a>more than fourteen bytes</a>");

  // Nesting of 300 is too deep to save. The file must keep its former content, so the fault has to
  // come before it is overwritten.
  Nest(document, 300);
  EXPECT_THROW(document->Save(path), XmlTreeException);
  EXPECT_EQ(Outline(*LoadXmlDocument(path)), "a(text:more than fourteen bytes)");
}

// On Windows this program carries win32/resources.rc; elsewhere there are no resources.
TEST(XmlDocument, Resources) {
  const IXmlDocument document = LoadXmlDocumentFromXML("<old/>");
  // A resource that is not found under both its type and its name raises nothing and leaves the
  // document as it was.
  document->LoadResource("XML", "MISSING");
  document->LoadResource("OTHER", "SAMPLE");
  EXPECT_EQ(Outline(*document), "old");
  document->LoadResource("XML", "SAMPLE");
  EXPECT_EQ(Outline(*document), platform::kIsWin32 ? "sample[from=resource]" : "old");
}

}  // namespace
}  // namespace quib::test
