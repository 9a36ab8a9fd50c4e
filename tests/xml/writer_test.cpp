/*
 * Checks, byte for byte, the text that is written for a tree: line breaks, indentation, escapes,
 * and bodies that a callback supplies. Most tests load a small text, write it again and compare,
 * which Rewritten does in one call. WithBody does the same for SaveWithElementBody and adds the
 * names of the elements asked about. White space is laid out by the document's own setting, or by
 * a global default for a node outside any document.
 */
#include "platform/code_page.h"
#include "runtime/memory_stream.h"
#include "runtime/scope.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

std::string Rewritten(std::string_view text) { return LoadXmlDocumentFromXML(text)->Get_XML(); }

// An element that holds only plain text closes on the same line, while one that holds an element
// or a CDATA section gets its closing tag on a line of its own.
TEST(XmlWriter, LaysElementsOut) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<A x='1'><B/></A>", "\r\n<A x=\"1\">\r\n\t<B/>\r\n</A>"},
      {"<a><b><c>t</c></b></a>", "\r\n<a>\r\n\t<b>\r\n\t\t<c>t</c>\r\n\t</b>\r\n</a>"},
      {"<a>x<b></b>y</a>", "\r\n<a>x\r\n\t<b/>y\r\n</a>"},
      {"<a b='\"&lt;\t'>x\r\n'&amp;>\x7F\xE0</a>",
       "\r\n<a b=\"&quot;&lt;&#9;\">x&#13;&#10;'&amp;&gt;\x7F\xE0</a>"},
      {"<a><b><![CDATA[x\ny]]></b></a>", "\r\n<a>\r\n\t<b><![CDATA[x\ny]]>\r\n\t</b>\r\n</a>"},
      {"<?xml version='1.0'?><?pi data?><!-- <& --><a/>",
       "<?xml version=\"1.0\"?><?pi  data?><!-- <& -->\r\n<a/>"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(Rewritten(text), written);
}

TEST(XmlWriter, IndentsFromTheNodeThatIsAsked) {
  const ScopedValue blanks(DefaultIndentText, "  ");
  const IXmlDocument document = LoadXmlDocumentFromXML("<a><b><c/></b><b/></a>");
  // Depth counts from the node that is written: b lies one level down in the tree but starts at
  // the margin.
  EXPECT_EQ(document->SelectSingleNode("a/b")->Get_XML(), "\r\n<b>\r\n  <c/>\r\n</b>");
  EXPECT_EQ(document->NeedChild("a")->Get_ChildNodes()->Get_XML(),
            "\r\n<b>\r\n  <c/>\r\n</b>\r\n<b/>");
}

TEST(XmlWriter, AddsNothingWhereWhiteSpaceIsPreserved) {
  const IXmlDocument document = CreateXmlDocument();
  document->Set_PreserveWhiteSpace(true);
  document->LoadXML("<a> <b></b><![CDATA[\n]]></a>");
  EXPECT_EQ(document->Get_XML(), "<a> <b/><![CDATA[\n]]></a>");

  const IXmlElement loose = document->CreateElement("loose");
  // Outside a document there is no setting to follow, so the global default decides, as the change
  // of it below shows.
  EXPECT_EQ(loose->Get_XML(), "\r\n<loose/>");
  const ScopedValue preserve(DefaultPreserveWhiteSpace, true);
  EXPECT_EQ(loose->Get_XML(), "<loose/>");
}

TEST(XmlWriter, WritesTypedValuesInTheDocumentsCodePage) {
  const IXmlDocument document = CreateXmlDocument();
  const IXmlElement root = document->NewDocument("1.0", "utf-8", "n");
  root->SetBoolAttr("on", true);
  root->Set_TypedValue(std::u16string(u"Я<"));
  EXPECT_EQ(root->Get_XML(), "\r\n<n on=\"1\">\xD0\xAF&lt;</n>");
  // The typed value is written as content without becoming a child text.
  EXPECT_EQ(root->ChildCount(), 0);
  // Out of the document, the element no longer has utf-8 to go by, and its text comes in the
  // platform's code page.
  document->RemoveChild(root);
  EXPECT_EQ(root->Get_Text(), platform::FromUtf16(u"Я<"));
}

TEST(XmlWriter, KeepsTheLinesOfBase64UntilTheTextChanges) {
  const IXmlDocument document = LoadXmlDocumentFromXML("<a><b/></a>");
  const IXmlElement b = document->SelectSingleNode("a/b")->AsElement();
  // The base64 form of "abcdef" is YWJjZGVm, which a line length of 4 splits into YWJj and ZGVm.
  // The break between them is written as it is, not as &#13;&#10;, and a clone keeps this.
  b->ReplaceTextByBynaryData("abcdef", 4);
  EXPECT_EQ(document->CloneNode(true)->Get_XML(), "\r\n<a>\r\n\t<b>YWJj\r\nZGVm\r\n\t</b>\r\n</a>");
  b->Child(0)->Set_Text("\n");
  EXPECT_EQ(b->Get_XML(), "\r\n<b>&#10;</b>");
}

TEST(XmlWriter, EscapesLooseTexts) {
  // The length is given because the text starts with a zero byte, where a view made from the bare
  // literal would end.
  EXPECT_EQ(TextToXML(std::string_view("\0\x1F\r\n<", 5), true), "&#0;&#31;&#13;&#10;&lt;");
  // With false, line breaks stay as they are, but a tab is still escaped.
  EXPECT_EQ(TextToXML("\t\r\n&\n", false), "&#9;\r\n&amp;\n");
  // The sequence ]]> would end a section early, so it is split after its first bracket: the
  // sections hold "a]", "]>b]" and "]>".
  EXPECT_EQ(GenCDATAXML("a]]>b]]>"), "<![CDATA[a]]]><![CDATA[]>b]]]><![CDATA[]>]]>");
  EXPECT_EQ(TextToXML(Repeat("<x", 9000), true), Repeat("&lt;x", 9000));
}

// The text, and then the names of the elements that the callback was called for.
std::string WithBody(std::string_view text, bool preserve) {
  const IXmlDocument document = LoadXmlDocumentFromXML(text);
  // Set after loading, so it governs the writing and not the parsing.
  document->Set_PreserveWhiteSpace(preserve);
  std::string asked;
  TMemoryStream stream;
  document->SaveWithElementBody(
      stream,
      [&](const IXmlElement& element, std::string& body) {
        asked.append(" ").append(element->Get_NodeName());
        body += "<&>";
      },
      "B");
  // The bodies go to the stream alone; the tree must not have taken them in.
  EXPECT_THAT(document->Get_XML(), testing::Not(testing::HasSubstr("<&>")));
  return std::string(stream.View()) + asked;
}

// In the second case the first B passes the question to its only child c, the c outside B is not
// asked, and the empty B is asked itself, hence " c B".
TEST(XmlWriter, AsksTheCallbackForBodies) {
  EXPECT_EQ(WithBody("<r><B/><b/></r>", true), "<r><B><&></B><b/></r> B");
  // A single child takes over, once, and only within that element.
  EXPECT_EQ(WithBody("<r><B><c/></B><c/><B/></r>", true),
            "<r><B><c><&></c></B><c/><B><&></B></r> c B");
  // The child c takes over from B but has content, and the question does not pass on to d.
  EXPECT_EQ(WithBody("<B><c><d/></c></B>", true), "<B><c><d/></c></B>");
  // With content of its own, an element is only announced, and only when indenting.
  EXPECT_EQ(WithBody("<B><c/><d/></B>", true), "<B><c/><d/></B>");
  EXPECT_EQ(WithBody("<B><c/><d/></B>", false), "\r\n<B>\r\n\t<c/>\r\n\t<d/>\r\n</B> B");
  EXPECT_EQ(WithBody("<B><c/></B>", false), "\r\n<B>\r\n\t<c><&></c>\r\n</B> c");
}

TEST(XmlWriter, SurvivesACallbackThatEditsTheTree) {
  const IXmlDocument document = LoadXmlDocumentFromXML("<r><B/><c/></r>");
  TMemoryStream stream;
  document->SaveWithElementBody(
      stream,
      [&](const IXmlElement& element, std::string&) {
        // The attribute appears in the output, so the callback has to run before the start tag of
        // B is written.
        element->SetAttr("size", "0");
        // The c after B is gone before its turn and is not written, while the closing tag of r
        // still is, although r has left the document.
        element->Get_ParentNode()->RemoveAllChilds();
        document->RemoveAllChilds();
      },
      "B");
  EXPECT_EQ(stream.View(), "\r\n<r>\r\n\t<B size=\"0\"/>\r\n</r>");
}

TEST(XmlWriter, ThreadsDoNotShareTheirIndentation) {
  OnThreads(4, [](int) {
    for (int round = 0; round < 300; ++round) {
      // The assertion returns from the lambda only, which ends the rounds of this thread.
      ASSERT_EQ(Rewritten("<a><b><c/></b></a>"), "\r\n<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n</a>");
    }
  });
}

}  // namespace
}  // namespace quib::test
