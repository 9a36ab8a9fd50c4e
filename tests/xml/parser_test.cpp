/*
 * Checks the parser by running texts through ParseXML and comparing the outcome as a string.
 * Accepted input goes through Parsed, which flattens the resulting tree with Outline; refused
 * input goes through Fault, whose "ClassName: message" is compared with TreeFault. A call of
 * Parsed makes its own document, so no table row depends on another.
 */
#include "xml/parser.h"

#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

// The tree that a text gives, whether or not it has a root element.
std::string Parsed(std::string_view text, bool preserve = false) {
  // An exact copy, so that the sanitizer sees a read past the end.
  const std::vector<char> copy(text.begin(), text.end());
  const IXmlDocument document = CreateXmlDocument();
  ParseXML({copy.data(), copy.size()}, *document, preserve);
  // The outline is a string of its own, so the copy and the document may both go away on return.
  return Outline(*document);
}

// An attribute given twice keeps its first place but takes the last value: b='1' c='2' b='3' gives
// [b=3][c=2], and B is another name. A character reference keeps its low byte, so &#1025;, which
// is 0x401, gives \x01. After a finished root, a stray end tag or cut-off markup ends the parse
// without a fault.
TEST(XmlParser, BuildsTheTree) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"<a>x &amp; y</a>", "a(text:x & y)"},
      {"<a> \r\n&#32;</a >", "a"},
      {"<a> x <b/>\xE0</a>", "a(text: x |b|text:\xE0)"},
      {"<a b='1'c = \"2\"\n/>", "a[b=1][c=2]"},
      {"<a b='1' c='2' b='3' B='4'/>", "a[b=3][c=2][B=4]"},
      {"<a b='it&apos;s \"\t>' c=\"'&quot;\"/>", "a[b=it's \"\t>][c='\"]"},
      {"<a a='1'/><ab ab='2' b='3'/><a a='4'/><b b='5'/>", "a[a=1]|ab[ab=2][b=3]|a[a=4]|b[b=5]"},
      {"<1a/><a-b.c:d/><a&b/><_/>", "1a|a-b.c:d|a&b|_"},
      {"&#65;&#x41;&#xe0;&#1025;&#4294967295;&lt;&gt;", "text:AA\xE0\x01\xFF<>"},
      {"<?xml version='1.0' encoding='utf-8' ?>", "pi xml:[version=1.0][encoding=utf-8]"},
      {"<?pi a='b'?x?>", "pi pi: a='b'?x"},
      {"<!-- a -- b --->", "comment: a -- b -"},
      {"<![CDATA[x]]y&<]]]>", "cdata:x]]y&<]"},
      {"<!DOCTYPE r><r/>", "r"},
      {"before<r/>after", "text:before|r|text:after"},
      {"<r/></x>tail&", "r"},
      {"<r/><", "r"},
      {"<r/><!", "r"},
  };
  for (const auto& [text, tree] : cases) EXPECT_EQ(Parsed(text), tree) << text;
}

TEST(XmlParser, PreservedWhiteSpaceGivesATextBeforeAllMarkup) {
  // Outline writes an empty text as "text:". Here one comes before <a>, another before <b/>, and
  // the blank stands before </a>.
  EXPECT_EQ(Parsed("<a><b/> </a>", true), "text:|a(text:|b|text: )");
  EXPECT_EQ(Parsed("x<a/>\n", true), "text:x|a|text:\n");
}

// The message shows how far the parser got: in "<a b>" the name b was read and its = is missing,
// while in "<a $>" no attribute name could start, so only > would do.
TEST(XmlParser, NamesEachFault) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<\xE0/>", R"(Name must start with letter or "_")"},
      {"<?", R"(Name must start with letter or "_")"},
      {"& ", R"(Name must start with letter or "_")"},
      {"<a", "Element definition is not finished"},
      {"<a$/>", "Bad character in element name"},
      {"<a\xE0/>", "Bad character in element name"},
      {"<a b= ", "Attribute value expected"},
      {"<a b=1/>", "String constant expected"},
      {"<a b='x<y'/>", R"(Character "<" can not be used in attribute values)"},
      {"<a b='x/>", R"(Character "'" expected)"},
      {"<a b=\"&amp;", R"(Character """ expected)"},
      {"<a b>", "Character = expected"},
      {"<a $>", "Character > expected"},
      {"<a>", "Character / expected"},
      {"<a><", "Character / expected"},
      {"<a></ab>", "Character > expected"},
      {"&amp", "Character ; expected"},
      {"&#65 ", "Character ; expected"},
      {"<a/ >", R"("/>" expected)"},
      {"<a></b>", R"("a" expected)"},
      {"<a></ a>", R"("a" expected)"},
      {"<!-x", R"("--" expected)"},
      {"<![cdata[", R"("[CDATA[" expected)"},
      {"<!x>", R"("DOCTYPE" expected)"},
      {"<?xml a='1'>", R"("?>" expected)"},
      {"<?pi ?", R"("?>" expected)"},
      {"<!-->", R"("-->" expected)"},
      {"<![CDATA[]]", R"("]]>" expected)"},
      {"<!DOCTYPE r", R"(">" expected)"},
      {"&", R"("#" expected or special symbol name)"},
      {"&#", "Number expected"},
      {"&#X41;", "Number expected"},
      {"&#-1;", "Number expected"},
      {"&#x;", "Hexadecimal number expected"},
      {"&AMP;", R"(Bad special symbol name: "AMP")"},
      {"&#4294967296;", "Character code does not fit in 32 bits"},
      {"&#x100000041;", "Character code does not fit in 32 bits"},
  };
  for (const auto& row : cases) {
    // Input that is accepted after all makes Fault answer "nothing was thrown", which fails the
    // row.
    EXPECT_EQ(Fault([&] { Parsed(row.first); }), TreeFault(row.second)) << row.first;
  }
}

TEST(XmlParser, StopsAtTheDepthLimit) {
  const auto nested = [](int depth) { return Repeat("<a>", depth) + "x" + Repeat("</a>", depth); };
  // The text inside does not count as a level: 256 elements around it pass, 257 do not.
  EXPECT_EQ(Parsed(nested(256)), Repeat("a(", 256) + "text:x" + Repeat(")", 256));
  EXPECT_EQ(Fault([&] { Parsed(nested(257)); }), kTooDeep);
}

}  // namespace
}  // namespace quib::test
