/*
 * Checks the binary form of XML documents down to single bytes: reading it, writing it, and
 * refusing damaged or unwritable data. Inputs are usually built in layers: HeaderAndNames gives
 * the signature, flags and names, Form adds the bucket table, and the test adds the body as a hex
 * listing. A body starts with the document's own attributes, followed by its children. Loaded
 * turns such bytes into a document, whose outline, values or newly saved bytes are compared, while
 * Fault gives an exception as text. Nodes refer to names by ID, so the order of the name list
 * matters throughout.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file.h"
#include "runtime/memory_stream.h"
#include "runtime/text.h"
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

constexpr const char* kBadData = "XmlTreeException: Error reading data.";
constexpr const char* kOutOfRange = "RangeError: Value out of range";

// Up to the end of the names: the built-in ones and "r", which has the ID 5; `count` may announce
// more names, which then follow.
std::string HeaderAndNames(std::string_view count = "06") {
  // The four zero bytes are the flags, and each name follows its length. A hex escape in C++
  // swallows all hex digits after it, so a name that starts with a digit or with a to f could not
  // directly follow its length here.
  return "< binary-xml >" + Hex("00 00 00 00") + Hex(count) +
         "\x05#text\x0E#cdata-section\x08#comment\x09#document\x03xml\x01r";
}

// With a single bucket.
std::string Form(std::string_view body) {
  // One bucket in all, one bucket listed, then bucket 0 with its six IDs, 0 to 5, each in four
  // bytes with the low byte first.
  return HeaderAndNames() +
         Hex("01 01 | 00 06 | 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
             " 05 00 00 00") +
         Hex(body);
}

// As Form, with the empty name after "r", under the ID 6. No table gives it an ID of its own, so
// only a form from elsewhere can hold it.
std::string FormWithEmptyName(std::string_view body) {
  // The first 00 is the length of the empty name; the single bucket then lists seven IDs instead
  // of six.
  return HeaderAndNames("07") +
         Hex("00 | 01 01 | 00 07 | 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
             " 05 00 00 00 06 00 00 00") +
         Hex(body);
}

IXmlDocument Loaded(std::string_view bytes) {
  const IXmlDocument document = CreateXmlDocument();
  document->LoadBinaryXML(bytes);
  return document;
}

TEST(XmlBinaryForm, ANewDocumentToTheByte) {
  // Bytes 90 00 announce 4096 buckets, of which the 8 in use follow in rising order: 72 01 05 00
  // 00 00 says that bucket 72 holds one ID, 5, the name r. Then come the document's 0 attributes
  // and 2 children. Node 07 04 is the declaration, named by ID 4, with an empty text, two
  // attributes and no children; 01 05 is the root, with no value, attributes or children.
  const std::string form =
      Hex("3C 20 62 69 6E 61 72 79 2D 78 6D 6C 20 3E | 00 00 00 00 |"
          " 08 | 05 23 74 65 78 74 | 0E 23 63 64 61 74 61 2D 73 65 63 74 69 6F 6E |"
          " 08 23 63 6F 6D 6D 65 6E 74 | 09 23 64 6F 63 75 6D 65 6E 74 | 03 78 6D 6C | 01 72 |"
          " 07 76 65 72 73 69 6F 6E | 08 65 6E 63 6F 64 69 6E 67 |"
          " 90 00 | 08 | 72 01 05 00 00 00 | 81 07 01 07 00 00 00 | 83 28 01 00 00 00 00 |"
          " 87 B6 01 02 00 00 00 | 8A C2 01 01 00 00 00 | 8C F1 01 04 00 00 00 |"
          " 8D 82 01 03 00 00 00 | 8E E6 01 06 00 00 00 |"
          " 00 02 | 07 04 00 02 | 06 81 00 03 31 2E 30 |"
          " 07 81 00 0C 77 69 6E 64 6F 77 73 2D 31 32 35 31 | 00 | 01 05 00 00 00");
  ASSERT_EQ(form.size(), 175U);
  EXPECT_EQ(ToHex(CreateXmlDocument("r")->Get_BinaryXML()), ToHex(form));
  EXPECT_EQ(Outline(*LoadXmlDocumentFromXML(form)),
            "pi xml:[version=1.0][encoding=windows-1251]|r");

  // Every shorter prefix must raise, the empty one included, so no field may be read past the end
  // or quietly filled in.
  for (size_t size = 0; size < form.size(); ++size) {
    EXPECT_EQ(Fault([&] { Loaded(form.substr(0, size)); }), kBadData) << size;
  }
}

TEST(XmlBinaryForm, ValuesKeepTheirTypes) {
  // Each listing is a type followed by its data, low byte first. The type is a compact integer, so
  // 81 00 is 0x0100 for byte strings and A0 11 is 0x2011 for byte arrays. Compact integers up to
  // 127 take one byte. Up to 32511 they take two, high byte first with 0x80 added, so 32511, or
  // 0x7EFF, is FE FF. From 32512 on, FF comes first and four bytes follow, low byte first.
  const std::pair<Variant, std::string> cases[] = {
      {Variant(), "00"},
      {Variant::Null{}, "01"},
      {int16_t{-2}, "02 FE FF"},
      {int32_t{258}, "03 02 01 00 00"},
      {1.5F, "04 00 00 C0 3F"},
      {1.5, "05 00 00 00 00 00 00 F8 3F"},
      {Currency{10000}, "06 10 27 00 00 00 00 00 00"},
      {TDateTime{2}, "07 00 00 00 00 00 00 00 40"},
      {std::u16string(u"Яz"), "08 02 2F 04 7A 00"},
      {true, "0B FF FF"},
      {false, "0B 00 00"},
      {int8_t{-1}, "10 FF"},
      {uint8_t{255}, "11 FF"},
      {uint16_t{65534}, "12 FE FF"},
      {uint32_t{1}, "13 01 00 00 00"},
      {int64_t{-2}, "14 FE FF FF FF FF FF FF FF"},
      {Variant::ByteArray{}, "A0 11 00"},
      {Variant::ByteArray{1, 2}, "A0 11 02 01 02"},
      // The lengths at which a compact integer changes its size.
      {Repeat("a", 127), "81 00 7F" + Repeat(" 61", 127)},
      {Repeat("a", 128), "81 00 80 80" + Repeat(" 61", 128)},
      {Repeat("a", 32511), "81 00 FE FF" + Repeat(" 61", 32511)},
      {Repeat("a", 32512), "81 00 FF 00 7F 00 00" + Repeat(" 61", 32512)},
  };
  for (const auto& [value, listing] : cases) {
    // As an attribute of the document, as a held value, and as a text.
    const std::string form =
        Form("01 05 " + listing + " | 02 | 01 05 " + listing + " 00 00 | 03 " + listing);
    const IXmlDocument document = Loaded(form);
    // The default "missing" tells an attribute that holds an empty Variant from one that is
    // absent.
    EXPECT_TRUE(document->GetVarAttr("r", "missing") == value &&
                document->Child(0)->Get_TypedValue() == value &&
                document->Child(1)->Get_TypedValue() == value)
        << listing.substr(0, 30);
    // Saving must give back the same bytes, the bucket table included.
    EXPECT_TRUE(document->Get_BinaryXML() == form) << listing.substr(0, 30);
  }
}

TEST(XmlBinaryForm, WideCharactersAreForNamesAndNodeTextsOnly) {
  const IXmlDocument document = LoadXmlDocumentFromXML("<ab>t<![CDATA[c]]><!--m--><?ab d?></ab>");
  TMemoryStream stream;
  // Both flags are stored together after the signature, as 03 00 00 00.
  document->SaveBinary(stream, BINXML_USE_WIDE_CHARS | BINXML_COMPRESSED);
  const std::string listing = ToHex(stream.View());
  EXPECT_THAT(listing, testing::HasSubstr("20 3E 03 00 00 00 06 05 23 00 74 00"));
  EXPECT_THAT(listing, testing::HasSubstr("02 61 00 62 00 90 00"));
  // The root has four children. The text node 03 stores a typed value, so its t stays a single
  // byte after the type 81 00 and the length 01. The CDATA section, the comment and the
  // instruction's text have no type, count their length in characters and take two bytes for each:
  // 02 20 00 64 00 is a space and d.
  EXPECT_THAT(listing, testing::EndsWith("00 01 01 05 00 00 04 03 81 00 01 74 04 01 63 00"
                                         " 08 01 6D 00 07 05 02 20 00 64 00 00 00"));
  EXPECT_EQ(Outline(*Loaded(stream.View())), Outline(*document));
}

TEST(XmlBinaryForm, LoadingReplacesTheNameTable) {
  const IXmlDocument document = CreateXmlDocument("old");
  const IXmlNode old = document->Get_DocumentElement();
  document->LoadBinaryXML(Form("00 01 | 01 05 00 00 00"));
  EXPECT_TRUE(document->SelectSingleNode("R"));
  // ID 5 means "old" in the first table and "r" in the loaded one. The node must go on using the
  // table it was made with, or it would now be called "r".
  EXPECT_EQ(old->Get_NodeName(), "old");
}

TEST(XmlBinaryForm, OddButHarmlessFormsAreRead) {
  // A child count of -1 is read as no children.
  EXPECT_EQ(Loaded(Form("00 FF FF FF FF FF"))->ChildCount(), 0);
  // The Boolean is stored as 0x0100, whose low byte is zero, so both bytes have to be looked at.
  EXPECT_EQ(Loaded(Form("00 01 | 03 0B 00 01"))->Child(0)->Get_TypedValue(), Variant(true));
  // The root holds the byte value 7 and also has a child, an empty comment; the outline then shows
  // the comment alone.
  EXPECT_EQ(Outline(*Loaded(Form("00 01 | 01 05 11 07 00 01 | 08 00"))), "r(comment:)");
  // Two thousand million buckets, one of which lists an ID without a name.
  const std::string buckets = Hex("FF FF FF FF 7F | 01 | 00 01 63 00 00 00");
  // ID 5 is not in the stored bucket either, yet the root must be found by its name.
  EXPECT_TRUE(Loaded(HeaderAndNames() + buckets + Hex("00 01 01 05 00 00 00"))->NeedChild("r"));
  // A stored empty name that no node uses stays, and is stored again as it was.
  const std::string unused = FormWithEmptyName("00 01 | 01 05 00 00 00");
  const IXmlDocument document = Loaded(unused);
  EXPECT_EQ(Outline(*document), "r");
  EXPECT_EQ(document->Get_BinaryXML(), unused);
}

TEST(XmlBinaryForm, DamageRaises) {
  // As a compact integer this is 2147483647, a count or length that the few bytes after it can
  // never fill.
  const std::string most = "FF FF FF FF 7F";
  // The compact integer -2: negative, and different from -1, which stands for the empty name.
  const std::string minus_two = "FF FE FF FF FF";
  std::string renamed = Form("00 00");
  // Turns the built-in "#text" into "$text" without moving any byte, so the name is all that
  // differs.
  renamed[renamed.find("#text")] = '$';

  // The first six rows damage the header: a wrong built-in name, no names, no buckets, bucket 1
  // where only bucket 0 exists, a listed bucket without IDs, and 0x40000000 IDs in one bucket. In
  // the bodies, counts and lengths beyond the remaining bytes give bad data, while negative ones
  // and name IDs outside the table give a range error. The type FF 00 00 01 00 is 65536, which
  // does not fit 16 bits. The last two rows nest 257 elements and 300 instructions.
  const std::pair<std::string, std::string> cases[] = {
      {renamed, kBadData},
      {HeaderAndNames().substr(0, 18) + Hex("00 | 01 00 | 00 00"), kBadData},
      {HeaderAndNames() + Hex("00 00 | 00 00"), kOutOfRange},
      {HeaderAndNames() + Hex("01 01 | 01 01 00 00 00 00 | 00 00"), kOutOfRange},
      {HeaderAndNames() + Hex("01 01 | 00 00 | 00 00"), kOutOfRange},
      {HeaderAndNames() + Hex("01 01 | 00 FF 00 00 00 40 | 00 00"), kBadData},
      {Form(most), kBadData},
      {Form(minus_two), kOutOfRange},
      {Form("00 " + most), kBadData},
      {Form("01 06 00 | 00"), kOutOfRange},
      {Form("00 01 | 01 " + minus_two + " 00 00 00"), kOutOfRange},
      {Form("00 01 | 07 06 00 00 00"), kOutOfRange},
      // Names that no text could hold: <r ="v"/>, </>, <? ?>.
      {Form("00 01 | 01 05 00 | 01 FF FF FF FF FF 81 00 01 76 | 00"), kOutOfRange},
      {Form("00 01 | 01 FF FF FF FF FF 00 00 00"), kOutOfRange},
      {Form("00 01 | 07 FF FF FF FF FF 00 00 00"), kOutOfRange},
      // The same names, by the ID of an empty name that the form stored.
      {FormWithEmptyName("00 01 | 01 05 00 | 01 06 81 00 01 76 | 00"), kOutOfRange},
      {FormWithEmptyName("00 01 | 01 06 00 00 00"), kOutOfRange},
      {FormWithEmptyName("00 01 | 07 06 00 00 00"), kOutOfRange},
      {Form("00 01 | 03 08 " + most), kBadData},
      {Form("00 01 | 03 A0 11 " + minus_two), kOutOfRange},
      {Form("00 01 | 03 FF 00 00 01 00"), kOutOfRange},
      {Form("00 01 | 03 09"), TreeFault("Error reading value: bad type.")},
      {Form("00 01 | 09"),
       TreeFault(Cp1251(u"Ошибка чтения двоичного XML: некорректный тип узла"))},
      {Form("00 01" + Repeat(" 01 05 00 00 01", 257)), kTooDeep},
      {Form("00 01" + Repeat(" 07 05 00 00 01", 300)), kTooDeep},
  };
  for (const auto& row : cases) {
    // The row is a reference into the array, so subtracting the start of the array gives its
    // index.
    EXPECT_EQ(Fault([&] { Loaded(row.first); }), row.second) << "case " << &row - cases;
  }
}

TEST(XmlBinaryForm, RefusesToWriteWhatCouldNotBeRead) {
  const IXmlDocument document = CreateXmlDocument();
  // No name has the ID 99. Adding the element goes through, and the fault appears only on writing.
  document->AppendElement(99);
  EXPECT_THROW(document->Get_BinaryXML(), RangeError);

  document->RemoveAllChilds();
  // A document can be the child of another and is written as text, but the binary form has no such
  // child: node type 09 is refused on loading too.
  document->AppendChild(LoadXmlDocumentFromXML("<inner/>"));
  EXPECT_EQ(document->Get_XML(), "\r\n<inner/>");
  EXPECT_EQ(Fault([&] { document->Get_BinaryXML(); }),
            TreeFault(Cp1251(u"Ошибка записи двоичного XML: некорректный тип узла")));
}

// A form that names something by an empty name would not load again, so saving refuses it with
// nothing written, and the document stays as it was.
TEST(XmlBinaryForm, ANamelessNodeIsRefusedBeforeAnythingIsWritten) {
  // Given the document and its root.
  using Spoil = std::function<void(TXmlDocument&, TXmlNode&)>;
  std::vector<IXmlDocument> others;  // Kept while their nodes are used.
  // The deduced return type drops the reference, so a caller gets its own handle, which stays
  // valid when the vector grows.
  const auto other = [&](IXmlDocument document) { return others.emplace_back(document); };
  const std::string element = TreeFault("Error writing binary XML: an element has no name.");
  const auto attribute = [](std::string_view of) {
    return TreeFault(R"(Error writing binary XML: an attribute of ")" + std::string(of) +
                     R"(" has no name.)");
  };
  // The cases bring in a missing name by different routes: as an empty string, as the stored ID 6,
  // or inside nodes that come from another document.
  const std::tuple<const char*, Spoil, std::string> cases[] = {
      {"element", [](auto&, auto& root) { root.AppendElement(""); }, element},
      {"child text", [](auto&, auto& root) { root.SetChildText("", "t"); }, element},
      {"attribute", [](auto&, auto& root) { root.SetAttr("", "v"); }, attribute("r")},
      {"document's attribute", [](auto& document, auto&) { document.SetVarAttr("", 1); },
       attribute("#document")},
      {"target", [](auto&, auto& root) { root.AppendProcessingInstruction("", "d"); },
       TreeFault("Error writing binary XML: a processing instruction has no target.")},
      // The loaded table holds the empty name under the ID 6.
      {"stored element", [](auto&, auto& root) { root.AppendElement(6); }, element},
      {"stored attribute", [](auto&, auto& root) { root.SetVarAttr(6, true); }, attribute("r")},
      {"stored elsewhere",
       [&](auto&, auto& root) {
         const IXmlDocument stored = other(Loaded(FormWithEmptyName("00 01 | 01 05 00 00 00")));
         root.AppendChild(stored->Get_DocumentElement()->AppendElement(6));
       },
       element},
      {"moved",
       [&](auto&, auto& root) {
         const IXmlElement o = other(LoadXmlDocumentFromXML("<o><x/></o>"))->Get_DocumentElement();
         const IXmlNode x = o->Child(0);
         // The attribute gets its empty name while x still belongs to the other document; x is
         // then taken out and handed over.
         x->SetAttr("", "v");
         o->RemoveChild(x);
         root.AppendChild(x);
       },
       attribute("x")},
      {"cloned",
       [&](auto&, auto& root) {
         const IXmlElement o = other(LoadXmlDocumentFromXML("<o><x/></o>"))->Get_DocumentElement();
         // The nameless element lies two levels below the cloned o, so the check has to go down
         // the whole tree.
         o->Child(0)->AppendElement("");
         root.AppendChild(o->CloneNode(true));
       },
       element},
      // Then the node goes by the other document's table.
      {"shared",
       [&](auto&, auto& root) {
         other(CreateXmlDocument("o"))->AppendChild(root.AppendElement(""));
       },
       element},
  };

  const TempFolder folder;
  const std::string existing = folder.Path("existing.bin");
  const std::string missing = folder.Path("missing.bin");
  for (const auto& [name, spoil, fault] : cases) {
    SCOPED_TRACE(name);
    // Each case needs a fresh document, since spoiling changes it. The empty name in its table
    // does not by itself prevent saving.
    const IXmlDocument document = Loaded(FormWithEmptyName("00 01 | 01 05 00 00 00"));
    spoil(*document, *document->Get_DocumentElement());
    // Taken after the spoiling, so that a later difference can come only from the refused saves.
    const std::string outline = Outline(*document);
    const std::string xml = document->Get_XML();

    EXPECT_EQ(Fault([&] { document->Get_BinaryXML(); }), fault);
    TMemoryStream stream("old");
    // From the middle of the old content, both a write and a rewind would show.
    stream.SetPosition(1);
    EXPECT_EQ(Fault([&] { document->SaveBinary(stream, BINXML_USE_WIDE_CHARS); }), fault);
    EXPECT_EQ(stream.View(), "old");
    EXPECT_EQ(stream.Position(), 1);
    WriteWholeFile(existing, "old");
    EXPECT_EQ(Fault([&] { document->SaveBinary(existing); }), fault);
    EXPECT_EQ(ReadWholeFile(existing), "old");
    EXPECT_EQ(Fault([&] { document->SaveBinary(missing); }), fault);
    EXPECT_FALSE(platform::FileExists(missing));

    EXPECT_EQ(Outline(*document), outline);
    EXPECT_EQ(document->Get_XML(), xml);
    // Once the nameless parts are gone, the same document must save and load again, so a refusal
    // leaves nothing behind that blocks later saves.
    document->RemoveAllAttrs();
    document->Get_DocumentElement()->RemoveAllAttrs();
    document->Get_DocumentElement()->RemoveAllChilds();
    EXPECT_EQ(Outline(*Loaded(document->Get_BinaryXML())), "r");
  }
}

}  // namespace
}  // namespace quib::test
