// The texts and values of nodes, and finding nodes by name.
#include "runtime/scope.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

// Gives each test an empty document of its own. Load replaces its content and returns the root,
// while settings for the whole tree are made on the document.
class XmlContent : public testing::Test {
 protected:
  IXmlElement Load(std::string_view xml) {
    document->LoadXML(xml);
    return document->Get_DocumentElement();
  }

  IXmlDocument document = CreateXmlDocument();
};

TEST_F(XmlContent, AHeldValueBecomesTheFirstChild) {
  const IXmlElement e = Load("<e><old/></e>");
  e->Set_TypedValue(7);
  e->RemoveAllChilds();
  // The 7 is held by the element itself and not by a text child, so RemoveAllChilds leaves it
  // alone and a search for "#text" finds nothing.
  EXPECT_EQ(e->GetChildText("#text", "none"), "none");
  EXPECT_EQ(e->Get_TypedValue(), Variant(7));
  EXPECT_EQ(e->Get_DataType(), VarType::kInt32);

  e->AppendElement("y");
  // Adding a child turns the held 7 into a text node in front of it. That node keeps the integer
  // type, while the element now reports its joined text, the string "7".
  EXPECT_EQ(Outline(*e), "text:7|y");
  EXPECT_EQ(e->Child(0)->Get_DataType(), VarType::kInt32);
  EXPECT_EQ(e->Get_TypedValue(), Variant("7"));

  e->RemoveAllChilds();
  EXPECT_EQ(e->Get_TypedValue(), Variant());
  EXPECT_EQ(e->Get_DataType(), VarType::kString);

  e->Set_TypedValue(Variant::Null{});
  EXPECT_EQ(e->Get_ChildNodes()->Get_Count(), 0);
  EXPECT_EQ(e->Get_Text(), "{{null}}");
}

TEST_F(XmlContent, TextsAreJoined) {
  const IXmlElement e = Load("1<e>a<b>z</b><!--no--><?no no?><i/>c<![CDATA[d]]></e><![CDATA[2]]>");
  // Other nodes lie between a and c, so a space parts them; c and the CDATA d are neighbours and
  // join without one.
  EXPECT_EQ(e->Get_Text(), "a cd");
  EXPECT_EQ(document->Get_Text(), "1 2");
  const ScopedValue with_children(IgnoreChildText, false);
  EXPECT_EQ(e->Get_Text(), "a z cd");
  document->Set_PreserveWhiteSpace(true);
  // Preserving white space removes the spaces within e but not those around it at the document
  // level.
  EXPECT_EQ(document->Get_Text(), "1 azcd 2");
}

TEST_F(XmlContent, OnlyCommentsAreTrimmed) {
  const IXmlElement e = Load("<e><!-- x --><![CDATA[ x ]]></e>");
  EXPECT_EQ(e->GetChildText("#comment"), "x");
  EXPECT_EQ(e->GetChildText("#cdata-section"), " x ");
  document->Set_PreserveWhiteSpace(true);
  // No reload is needed: the stored text keeps its spaces, and trimming happens on reading.
  EXPECT_EQ(e->GetChildText("#comment"), " x ");
  e->Child(0)->Set_TypedValue(true);
  EXPECT_EQ(e->Child(0)->Get_TypedValue(), Variant("True"));
}

TEST_F(XmlContent, ReplacingTheTextKeepsOtherChildren) {
  const IXmlElement e = Load("<e>x<!--c--><![CDATA[y]]></e>");
  // A CDATA section cannot contain "]]>", so the text is cut inside that mark: "a]" ends the first
  // section and "]>b" starts the second.
  e->ReplaceTextByCDATASection("a]]>b");
  EXPECT_EQ(Outline(*e), "comment:c|cdata:a]|cdata:]>b");
  EXPECT_EQ(e->Get_Text(), "a]]>b");
  e->ReplaceTextByBynaryData("abc", 0);
  EXPECT_EQ(Outline(*e), "comment:c|text:YWJj");
  EXPECT_EQ(e->GetTextAsBynaryData(), "abc");
  e->Set_Text("held");
  // Set_Text has already dropped the comment. An empty text still gives one section, an empty one.
  e->ReplaceTextByCDATASection("");
  EXPECT_EQ(Outline(*e), "cdata:");
}

TEST_F(XmlContent, ChildrenByName) {
  const IXmlElement e = Load("<Item><Note><b/></Note></Item>");
  // The message says "Item" because the tolerant lookup resolves "item" to the name already in the
  // table. EnsureChild goes the same way and adds an element called Item.
  EXPECT_EQ(Fault([&] { e->NeedChild("item"); }),
            R"(NeedChildException: Error: child element "Item" not found.)");
  const IXmlNode made = e->EnsureChild("item");
  EXPECT_EQ(e->EnsureChild("item"), made);
  e->SetChildText("Note", "1");
  EXPECT_EQ(e->GetChildText("note"), "1");
  // Writing matches the exact name, so this adds a third child; reading then prefers it to Note.
  e->SetChildText("note", "2");
  EXPECT_EQ(Outline(*e), "Note|Item|note");
  EXPECT_EQ(e->GetChildText("note"), "2");
}

TEST_F(XmlContent, SelectionTakesElementsOnly) {
  const IXmlElement e = Load("<e><?a?><a n='1'><b/></a><c/><a n='2'><d/></a></e>");
  const IXmlNodeList all = e->SelectNodes("A");
  ASSERT_EQ(all->Get_Count(), 2);
  EXPECT_EQ(all->Get_Item(1)->GetAttr("n"), "2");
  EXPECT_EQ(all->Get_Item(1)->Get_ParentNode().get(), e.get());
  EXPECT_EQ(e->SelectNodes("none")->Get_Count(), 0);

  EXPECT_EQ(e->SelectSingleNode("").get(), e.get());
  // Empty steps between slashes are skipped.
  EXPECT_EQ(e->SelectSingleNode("/a//B/"), all->Get_Item(0)->Child(0));
  // Each step takes the first match and does not go back: the first a has no d, and the second is
  // not tried.
  EXPECT_FALSE(e->SelectSingleNode("a/d"));
  EXPECT_FALSE(e->SelectSingleNode("none/b"));

  const std::string refused = TreeFault("Select node by expression is not implemented in XmlTree");
  EXPECT_EQ(Fault([&] { e->SelectNodes("a/b"); }), refused);
  EXPECT_EQ(Fault([&] { e->SelectSingleNode("a/*"); }), refused);
}

TEST_F(XmlContent, FindElementComparesAcrossTypes) {
  const IXmlElement e = Load("<e><Dish/><Dish code='x'/><Tea code='5'/><Dish code='05'/></e>");
  // Against the number 5 the attribute is compared as a number, so "05" matches and "x" simply
  // does not. Against the string "5" the spelling counts.
  EXPECT_EQ(e->FindElement("dish", "Code", 5).get(), e->Child(3).get());
  EXPECT_EQ(e->FindElement("Dish", "code", "x").get(), e->Child(1).get());
  EXPECT_FALSE(e->FindElement("Dish", "code", "5"));
  // The first Dish has no code, but an absent attribute does not equal an empty Variant.
  EXPECT_FALSE(e->FindElement("Dish", "code", Variant()));
}

TEST_F(XmlContent, ValuesByExpression) {
  const IXmlElement e = Load("<e><a/></e>");
  EXPECT_EQ(e->Get_Values("@n"), Variant(""));
  EXPECT_EQ(e->Get_Values("a/b"), Variant(""));
  e->Set_Values("@n", 1);
  // Writing creates the missing b and c below the existing a; the next write finds them and only
  // changes the value.
  e->Set_Values("a/b/c", 2);
  e->Set_Values("a/b/c", 3);
  EXPECT_EQ(Outline(*document), "e[n=1](a(b(c)))");
  EXPECT_EQ(e->Get_Values("@N"), Variant(1));
  EXPECT_EQ(e->Get_Values("a/b/c"), Variant(3));
  e->Set_Values("", 7);
  EXPECT_EQ(e->Get_Values(""), Variant(7));

  // What follows an at sign must be a name, or the attribute could not be written as XML.
  const std::string refused = TreeFault("Select node by expression is not implemented in XmlTree");
  for (const char* expression : {"@", "@a/b", "@a b"}) {
    EXPECT_EQ(Fault([&] { e->Set_Values(expression, 1); }), refused) << expression;
    EXPECT_EQ(Fault([&] { e->Get_Values(expression); }), refused) << expression;
  }
  // The refused writes left no attribute behind; n is still the only one.
  EXPECT_EQ(e->Get_AttrCount(), 1);
}

}  // namespace
}  // namespace quib::test
