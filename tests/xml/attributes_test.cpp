/*
 * Checks how an XML element keeps its attributes: their order, their values as text or as typed
 * values, and what happens when a lookup or a conversion fails. Elements come from parsing a short
 * text, are changed through the setters and are then read back, in places by comparing the whole
 * XML, which shows order and form at once.
 */
#include <limits>

#include "runtime/text.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

IXmlElement Element(std::string_view xml) {
  return LoadXmlDocumentFromXML(xml)->Get_DocumentElement();
}

TEST(XmlAttributes, KeepTheOrderOfTheirFirstSetting) {
  const IXmlElement e = Element("<e a='1' b='2' c='3'/>");
  e->SetAttr("b", "a text that is too long to be stored in place");
  // This setting and the next take their value from the element's own attribute, so the source has
  // to stay readable while the element stores the new text. The next one cuts "text" out of b,
  // four characters from index 2.
  e->SetAttr("d", e->PeekAttr("b"));
  e->SetAttr("b", e->PeekAttr("b").substr(2, 4));
  e->RemoveAttr("a");
  e->RemoveAttr("missing");
  EXPECT_EQ(e->Get_XML(),
            "\r\n<e b=\"text\" c=\"3\" d=\"a text that is too long to be stored in place\"/>");
  EXPECT_THROW(e->Get_AttrName(3), RangeError);
  EXPECT_THROW(e->Get_AttrNameID(-1), RangeError);
  e->RemoveAllAttrs();
  EXPECT_EQ(e->Get_AttrCount(), 0);
}

TEST(XmlAttributes, ValuesOfAnyLengthSurviveEachOthersChanges) {
  const IXmlElement e = Element("<e/>");
  const auto name = [](int n) { return "a" + std::to_string(n); };
  // Value n is n characters long, so lengths run from 0 to 59. The loops store them reversed,
  // write each onto itself, then turn the lengths round: a0 goes from 59 characters to none, a59
  // the other way.
  const auto value = [](int n) { return Repeat(std::string(1, static_cast<char>('A' + n)), n); };
  for (int n = 0; n < 60; ++n) e->SetAttr(name(n), value(59 - n));
  for (int n = 0; n < 60; ++n) e->SetAttr(name(n), e->PeekAttr(name(n)));
  for (int n = 0; n < 60; ++n) ASSERT_EQ(e->GetAttr(name(n)), value(59 - n));
  for (int n = 0; n < 60; ++n) e->SetAttr(name(n), value(n));
  for (int n = 0; n < 60; n += 2) e->RemoveAttr(name(n));
  // The clone must own its values, since the original is emptied next.
  const IXmlNode clone = e->CloneNode(false);
  e->RemoveAllAttrs();
  for (int n = 0; n < 60; ++n) ASSERT_EQ(clone->GetAttr(name(n), "-"), n % 2 ? value(n) : "-");
}

// A hostile peer's element. Each attribute takes the time of a few, however many there are.
TEST(XmlAttributes, ThousandsKeepTheirOrderAndOverwrite) {
  constexpr int kCount = 400'000;
  const auto name = [](int n) { return "a" + std::to_string(n); };
  std::string xml = "<e";
  for (int n = 0; n < kCount; ++n) xml += " " + name(n) + "='" + std::to_string(n) + "'";
  // Repeats overwrite in place: the count stays 400000, a1 keeps index 1, and the last new name
  // stays last.
  xml += " a1='again' a0='too'/>";

  const IXmlDocument document = LoadXmlDocumentFromXML(xml);
  const IXmlElement read = document->Get_DocumentElement();
  const IXmlElement loaded =
      LoadXmlDocumentFromXML(document->Get_BinaryXML())->Get_DocumentElement();
  for (const IXmlElement& e : {read, loaded}) {
    ASSERT_EQ(e->Get_AttrCount(), kCount);
    EXPECT_EQ(e->Get_AttrName(1), "a1");
    EXPECT_EQ(e->Get_AttrName(kCount - 1), name(kCount - 1));
    EXPECT_EQ(e->GetAttr("a0") + e->GetAttr("a1") + e->GetAttr(name(kCount - 1)),
              "tooagain" + std::to_string(kCount - 1));
  }

  // Removing and setting again is not an overwrite: a0 goes to the end and a1 moves to index 0.
  read->RemoveAttr("a0");
  read->SetAttr("a0", "last");
  for (int n = 2; n < kCount; ++n) read->SetIntAttr(name(n), -n);
  EXPECT_EQ(read->Get_AttrName(0), "a1");
  EXPECT_EQ(read->Get_AttrName(kCount - 1), "a0");
  EXPECT_EQ(read->GetIntAttr(name(kCount - 1)), 1 - kCount);
  EXPECT_EQ(read->GetAttr("a0"), "last");
}

TEST(XmlAttributes, ReadingIsTolerantAndWritingExact) {
  const IXmlElement e = Element("<e price='1'/>");
  EXPECT_EQ(e->GetAttr("Price"), "1");
  EXPECT_TRUE(e->AttrExists("Price"));
  // Reading "Price" found "price", but setting it adds a second attribute, and removing it below
  // touches nothing.
  e->SetAttr("Price", "2");
  EXPECT_EQ(e->Get_XML(), "\r\n<e price=\"1\" Price=\"2\"/>");

  const IXmlElement other = Element("<e price='1'/>");
  other->RemoveAttr("Price");
  EXPECT_EQ(other->Get_AttrCount(), 1);
}

TEST(XmlAttributes, MissingOnesGiveTheFallback) {
  const IXmlElement e = Element("<e/>");
  EXPECT_EQ(e->PeekAttr("x"), "");
  EXPECT_EQ(e->GetAttr("x", "d"), "d");
  EXPECT_EQ(e->GetVarAttr("x", 7), Variant(7));
  EXPECT_TRUE(e->GetBoolAttr("x", true));
  EXPECT_EQ(e->GetIntAttr("x", 7), 7);
  EXPECT_EQ(e->GetFloatAttr("x", 7), 7);
  EXPECT_EQ(e->GetDateTimeAttr("x", {7}).days, 7);
  EXPECT_EQ(e->GetHexAttr("x", 7), 7);
  EXPECT_EQ(e->GetEnumAttr("x", {}, 7), 7);
  EXPECT_EQ(e->GetAttrType("x"), VarType::kString);
  // The message has the name in lower case though "X" was asked for. NeedEnumAttr raises the
  // tree's exception instead.
  EXPECT_EQ(Fault([&] { e->NeedAttr("X"); }), R"(NeedAttrException: Attribute "x" is not found)");
  EXPECT_EQ(Fault([&] { e->NeedEnumAttr("x", {}); }), TreeFault(R"(Attribute "x" is not found)"));
}

TEST(XmlAttributes, TypedValuesReadAlikeBeforeAndAfterBeingText) {
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
  const TDateTime moment = EncodeDateTime({2024, 5, 1, 10, 20, 30, 0});
  const IXmlElement e = Element("<e b='old'/>");
  e->SetBoolAttr("b", true);
  e->SetIntAttr("i", kLowest);
  e->SetFloatAttr("f", 1.5);
  e->SetDateTimeAttr("d", moment);
  e->SetHexAttr("h", 255, 4);
  // The number of digits is a minimum: 255 in 4 is 00FF, while -1 takes all eight of a 32-bit
  // value.
  e->SetHexAttr("n", -1, 2);

  EXPECT_EQ(e->GetAttrType("b"), VarType::kBoolean);
  EXPECT_EQ(e->GetAttrType("i"), VarType::kString);
  EXPECT_EQ(e->GetVarAttr("f"), Variant(1.5));
  EXPECT_EQ(e->NeedAttr("b"), "True");
  // The value is still a boolean here, so there is no text to look at. NeedAttr converts it, to
  // "True" and not to the "1" of the XML.
  EXPECT_THROW(e->PeekAttr("b"), InvalidCastError);
  ASSERT_EQ(e->Get_XML(),
            "\r\n<e b=\"1\" i=\"-9223372036854775808\" f=\"1.5\" d=\"2024-05-01T10:20:30\""
            " h=\"00FF\" n=\"FFFFFFFF\"/>");

  for (const IXmlElement& node : {e, Element(e->Get_XML())}) {
    EXPECT_TRUE(node->GetBoolAttr("b"));
    EXPECT_EQ(node->GetIntAttr("i"), kLowest);
    EXPECT_EQ(node->GetFloatAttr("f"), 1.5);
    EXPECT_EQ(node->GetDateTimeAttr("d"), moment);
    EXPECT_EQ(node->GetHexAttr("h"), 255);
    EXPECT_EQ(node->GetHexAttr("n"), -1);
  }
}

TEST(XmlAttributes, BadValuesRaise) {
  // The value of `big` is one more than the highest signed 64-bit integer.
  const IXmlElement e = Element("<e n='12a' big='9223372036854775808' empty='' z='z'/>");
  EXPECT_EQ(Fault([&] { e->GetIntAttr("N"); }),
            TreeFault(R"(Bad integer attribute N value: "12a")"));
  EXPECT_THROW(e->GetIntAttr("big"), XmlTreeException);
  EXPECT_THROW(e->GetIntAttr("empty"), XmlTreeException);
  // Asked by name ID rather than by name, the same bad value raises ConversionError instead of the
  // tree's exception.
  EXPECT_THROW(e->GetIntAttr(e->Get_AttrNameID(0)), ConversionError);
  EXPECT_THROW(e->GetBoolAttr("z"), ConversionError);
  EXPECT_THROW(e->GetFloatAttr("z"), ConversionError);
  EXPECT_THROW(e->GetHexAttr("z"), ConversionError);
}

TEST(XmlAttributes, EnumerationsIgnoreCaseAndListWhatIsAllowed) {
  const IXmlElement e = Element("<e a='high' b='mid'/>");
  // The result is the index in the list of allowed values, and the error below names them in the
  // order given.
  EXPECT_EQ(e->GetEnumAttr("a", {"Low", "High"}), 1);
  EXPECT_EQ(Fault([&] {
              e->GetEnumAttr("b", {"Low", "High"});
            }),
            TreeFault(Cp1251(u"Неверное значение атрибута \"b\" элемента \"e\".\r\n"
                             u"Допустимые значения:\r\nLow\r\nHigh")));
}

}  // namespace
}  // namespace quib::test
