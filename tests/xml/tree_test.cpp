// Editing trees, cloning them, and who keeps what alive.
#include <algorithm>
#include <random>

#include "runtime/scope.h"
#include "runtime/text.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

// GoogleTest makes a new fixture for each test, so edits do not carry over. The members are
// initialized in the order of their declaration and build on each other, so `document` must stay
// before `root`, and `root` before `a` and `b`.
class XmlTree : public testing::Test {
 protected:
  IXmlDocument document = LoadXmlDocumentFromXML("<r><a/><b/></r>");
  IXmlElement root = document->Get_DocumentElement();
  IXmlNode a = root->Child(0);
  IXmlNode b = root->Child(1);
  IXmlNode loose = document->CreateElement("x");
};

TEST_F(XmlTree, EditsSetAndClearTheParent) {
  // Being created by a document does not place a node in it; the owner is found once the node has
  // been inserted.
  EXPECT_FALSE(loose->Get_OwnerDocument());
  root->InsertBefore(loose, b);
  EXPECT_EQ(Outline(*root), "a|x|b");
  EXPECT_EQ(loose->Get_ParentNode().get(), root.get());
  EXPECT_EQ(loose->Get_OwnerDocument(), document);

  root->RemoveChild(a);
  root->ReplaceChild(a, loose);
  // Replacing normally clears the parent of the node that leaves. Here the same node leaves and
  // arrives, so it has to end up with its parent set.
  root->ReplaceChild(a, a);
  EXPECT_EQ(Outline(*root), "a|b");
  EXPECT_FALSE(loose->Get_ParentNode());
  EXPECT_TRUE(a->Get_ParentNode());

  root->RemoveAllChilds();
  EXPECT_FALSE(b->Get_OwnerDocument());
}

// A reference node that is not a child of root is no fault: removing or replacing it changes
// nothing, and inserting before it, or before null, appends.
TEST_F(XmlTree, AStrangerIsNoPlaceToEditAt) {
  root->RemoveChild(loose);
  root->ReplaceChild(document->CreateComment("never"), loose);
  root->InsertBefore(document->CreateText("1"), loose);
  root->InsertBefore(document->CreateCDATASection("2"), nullptr);
  EXPECT_EQ(Outline(*root), "a|b|text:1|cdata:2");
}

TEST_F(XmlTree, RefusesAbsentNodesAndBadIndexes) {
  EXPECT_THROW(root->AppendChild(nullptr), XmlTreeException);
  EXPECT_THROW(root->InsertBefore(nullptr, a), XmlTreeException);
  EXPECT_THROW(root->ReplaceChild(nullptr, a), XmlTreeException);
  EXPECT_THROW(root->ReplaceChild(a, nullptr), XmlTreeException);
  EXPECT_THROW(root->RemoveChild(nullptr), XmlTreeException);
  EXPECT_THROW(a->Child(0), RangeError);
  // Root has two children, so -1 and 2 are the nearest bad indexes on either side. The list
  // reports them as an XmlTreeException, unlike Child, which throws a RangeError.
  for (const int32_t index : {-1, 2}) {
    EXPECT_EQ(Fault([&] { root->Get_ChildNodes()->Get_Item(index); }),
              TreeFault(Cp1251(u"Ошибка получения элемента списка: индекс выходит за пределы")));
  }
}

TEST_F(XmlTree, RandomEditsAgreeWithAPlainArray) {
  // The default seed is fixed, so a failure comes back at the same step in each run.
  std::minstd_rand random;
  std::vector<IXmlNode> model = {a, b};
  // Fetched once, before the edits, so the comparison also shows that the list follows later
  // changes.
  const IXmlNodeList list = root->Get_ChildNodes();
  for (int step = 0; step < 1000; ++step) {
    const IXmlNode picked = model[random() % model.size()];
    // Now and then a node stands twice, and then its first place is meant.
    const auto first = std::find(model.begin(), model.end(), picked);
    const IXmlNode added = random() % 5 == 0 ? model.back() : document->CreateElement("n");
    // A lone child is never removed, so the model cannot become empty and `% model.size()` cannot
    // divide by zero. Otherwise 0 and 1 add, 2 replaces, and 3 and 4 remove; as many values add as
    // remove, which keeps the list from growing steadily.
    const auto action = model.size() == 1 ? 0 : random() % 5;
    if (action == 0) {
      root->AppendChild(added);
      model.push_back(added);
    } else if (action == 1) {
      root->InsertBefore(added, picked);
      // `first` is still valid here, because nothing has changed the model since it was found.
      model.insert(first, added);
    } else if (action == 2) {
      root->ReplaceChild(added, picked);
      *first = added;
    } else {
      root->RemoveChild(picked);
      model.erase(first);
    }
    std::vector<IXmlNode> actual;
    for (int32_t i = 0; i < list->Get_Count(); ++i) actual.push_back(list->Get_Item(i));
    ASSERT_TRUE(actual == model) << "step " << step;
  }
}

TEST_F(XmlTree, InsertingElsewhereAndThenRemovingMovesANode) {
  // The node now stands below both root and b, and its parent is the one it was given last.
  // Removing it from root must therefore not clear a link that leads to b.
  b->AppendChild(a);
  EXPECT_EQ(Outline(*root), "a|b(a)");
  root->RemoveChild(a);
  EXPECT_EQ(a->Get_ParentNode(), b);
}

TEST_F(XmlTree, RefusesCircles) {
  EXPECT_THROW(a->AppendChild(a), XmlTreeException);
  EXPECT_THROW(root->ReplaceChild(document, a), XmlTreeException);
  loose->AppendChild(a);  // The way up from `a` no longer passes the root.
  // Following parents from `a` leads to `loose` and ends there, yet root still holds `a`. A check
  // that looked at parents alone would miss this circle.
  EXPECT_EQ(Fault([&] { a->AppendChild(root); }),
            TreeFault("A node cannot be inserted below itself"));
  EXPECT_EQ(Outline(*document), "r(a|b)");
}

// Shapes that the test for circles once took quadratic or exponential time over.
TEST_F(XmlTree, RefusesCirclesInTreesBuiltFromBelow) {
  IXmlNode chain = document->CreateElement("c");
  const IXmlNode bottom = chain;
  // Each round puts the whole chain so far below a new element. If every insertion walked all that
  // lies below, this would take about 400,000 * 400,000 / 2, or 80 billion, steps.
  for (int n = 0; n < 400'000; ++n) {
    const IXmlNode above = document->CreateElement("c");
    above->AppendChild(chain);
    chain = above;
  }
  EXPECT_EQ(Fault([&] { bottom->AppendChild(chain); }),
            TreeFault("A node cannot be inserted below itself"));

  // Each node holds the one below it twice: a tree of 2 to the 40th paths.
  IXmlNode doubled = document->CreateElement("d");
  const IXmlNode leaf = doubled;
  // Only 41 different elements arise, so a search that remembers where it has been ends quickly,
  // while one that follows every path does not.
  for (int n = 0; n < 40; ++n) {
    const IXmlNode above = document->CreateElement("d");
    above->AppendChild(doubled);
    above->AppendChild(doubled);
    doubled = above;
  }
  EXPECT_EQ(Fault([&] { leaf->AppendChild(doubled); }),
            TreeFault("A node cannot be inserted below itself"));
  // This is allowed, since `chain` is not above `leaf`. It joins the two shapes: `doubled` now
  // reaches `bottom` through `leaf` and `chain`, so the next insertion would close a circle.
  leaf->AppendChild(chain);
  EXPECT_EQ(Fault([&] { bottom->InsertBefore(doubled, nullptr); }),
            TreeFault("A node cannot be inserted below itself"));
  EXPECT_EQ(leaf->Child(0), chain);
}

TEST_F(XmlTree, BringsOverTheNamesOfAnotherDocumentsNode) {
  const IXmlDocument other = LoadXmlDocumentFromXML("<p b='1'><q r='2'/><?t d?></p>");
  a->AppendChild(other->Get_DocumentElement());
  const IXmlNode q = document->SelectSingleNode("r/a/p/q");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Get_NameTable(), document->Get_NameTable());
  // The attribute r of q has the same name as the root element here, so the root's name ID finds
  // it only if q's names were carried over into this document's table.
  EXPECT_EQ(q->GetAttr(root->Get_NodeNameID()), "2");
  EXPECT_EQ(Outline(*a), "p[b=1](q[r=2]|pi t: d)");

  // The other document still has the node, and still knows it by its name.
  EXPECT_TRUE(other->FindElement("p", "b", 1));
  // The round trip through the binary form needs the names of the other document to resolve as
  // before.
  EXPECT_EQ(Outline(*LoadXmlDocumentFromXML(other->Get_BinaryXML())), Outline(*a));
}

TEST_F(XmlTree, NodesAndListsOutliveTheirOwners) {
  a->AppendElement("kept");
  const IXmlNodeList list = root->Get_ChildNodes();
  const IXmlNode deep = Nest(b, 3);
  // A child does not keep its parent alive: once the last handle to the document is gone, root
  // reports no parent.
  document = nullptr;
  EXPECT_FALSE(root->Get_ParentNode());
  root = nullptr;
  EXPECT_FALSE(a->Get_ParentNode());
  EXPECT_EQ(list->Get_Item(0)->Get_XML(), "\r\n<a>\r\n\t<kept/>\r\n</a>");

  const IXmlNode tree = b->CloneNode(true);
  // The clone is b(a(a(a))), so `inner` lists the second a. After the clone drops its children,
  // the list still answers that node, whose outline is the third a.
  const IXmlNodeList inner = tree->Child(0)->Get_ChildNodes();
  tree->RemoveAllChilds();
  EXPECT_FALSE(inner->Get_Item(0)->Get_ParentNode());
  EXPECT_EQ(Outline(*inner->Get_Item(0)), "a");
}

TEST_F(XmlTree, AVeryDeepTreeIsRefusedButFreed) {
  // The elements r and a take two levels, so 254 more reach exactly 256. The processing
  // instruction below them is no element and does not exceed the limit.
  const IXmlNode last_allowed = Nest(a, 254);
  last_allowed->AppendProcessingInstruction("pi", "");
  EXPECT_EQ(LoadXmlDocumentFromXML(document->Get_BinaryXML())->CloneNode(true)->Get_XML(),
            document->Get_XML());

  // Editing accepts the 257th level; writing and cloning are what refuse it.
  const IXmlNode too_deep = Nest(last_allowed, 1);
  EXPECT_EQ(Fault([&] { document->Get_XML(); }), kTooDeep);
  EXPECT_EQ(Fault([&] { document->Get_BinaryXML(); }), kTooDeep);
  EXPECT_EQ(Fault([&] { document->CloneNode(true); }), kTooDeep);

  // Freeing a chain of this length with one nested call per level could exhaust the stack, so the
  // end of this test is part of what it checks.
  const IXmlNode innermost = Nest(too_deep, 200'000);
  EXPECT_EQ(innermost->Get_OwnerDocument(), document);
  loose->AppendChild(too_deep);
  // With this setting off, Get_Text goes down into child elements and so meets the depth limit
  // too.
  const ScopedValue with_children(IgnoreChildText, false);
  EXPECT_EQ(Fault([&] { document->Get_Text(); }), kTooDeep);
}

TEST_F(XmlTree, ClonesAreIndependentCopies) {
  const IXmlDocument source =
      LoadXmlDocumentFromXML("<?xml v='1'?><r a='1'><n/>t<![CDATA[c]]><!--m--><?p d?></r>");
  source->SelectSingleNode("r/n")->Set_TypedValue(5);
  source->SetAttr("own", "1");

  const IXmlNode deep = source->CloneNode(true);
  const IXmlNode shallow = source->NeedChild("r")->CloneNode(false);
  // The source changes only after both copies were made, so anything still shared with it would
  // show below.
  source->NeedChild("r")->SetAttr("a", "2");
  source->NeedChild("r")->RemoveAllChilds();

  EXPECT_EQ(Outline(*deep), "pi xml:[v=1]|r[a=1](n|text:t|cdata:c|comment:m|pi p: d)");
  EXPECT_EQ(deep->Get_Values("r/n"), Variant(5));
  EXPECT_EQ(deep->Get_NameTable(), source->Get_NameTable());
  // The attribute "own" was set on the document itself, and a clone of the document does not take
  // it along.
  EXPECT_EQ(deep->Get_AttrCount(), 0);
  EXPECT_EQ(shallow->Get_XML(), "\r\n<r a=\"1\"/>");
  EXPECT_FALSE(shallow->Get_ParentNode());
}

// Every node must give exactly one letter. In particular, a CDATA section must not answer as a
// text.
TEST_F(XmlTree, EachKindAnswersOnlyAsItself) {
  document->LoadXML("<e/>t<![CDATA[c]]><!--m--><?p?>");
  std::string kinds;
  for (const IXmlNode& node : document->Children()) {
    kinds.append(node->Get_NodeName()).append("=");
    if (node->AsElement()) kinds += "E ";
    if (node->AsText()) kinds += "T ";
    if (node->AsCDATASection()) kinds += "D ";
    if (node->AsComment()) kinds += "C ";
    if (node->AsProcessingInstruction()) kinds += "P ";
  }
  EXPECT_EQ(kinds, "e=E #text=T #cdata-section=D #comment=C p=P ");
  EXPECT_EQ(document->Get_NodeName(), "#document");
}

}  // namespace
}  // namespace quib::test
