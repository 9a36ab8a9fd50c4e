/*
 * Turns a document tree into one string of bytes: a header, the name table, then the tree.
 * WriteBody and WriteChild call each other down the tree and append to a buffer, with names
 * written as IDs and counts as integers of varying length. Translating the IDs can add names to
 * the document's table, so one writer takes the tree before a second one writes the header and the
 * table, and the two buffers are then joined. A failure raises before anything is returned.
 */
#include <map>
#include <vector>

#include "platform/code_page.h"
#include "runtime/bytes.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "xml/binary_form.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"

namespace quib {
namespace {

enum class NameOf { kElement, kInstruction, kAttribute };

[[noreturn]] void ThrowNameless(NameOf what, const TXmlNode& node) {
  std::string message = "Error writing binary XML: ";
  switch (what) {
    case NameOf::kElement: message += "an element has no name."; break;
    case NameOf::kInstruction: message += "a processing instruction has no target."; break;
    // Here `node` is the owner. An element or instruction passes WriteNameID before its attributes
    // are written, so its name can be quoted.
    case NameOf::kAttribute:
      message += Format(R"(an attribute of "%s" has no name.)", {node.Get_NodeName()});
      break;
  }
  throw XmlTreeException(message);
}

class TBinXmlWriter {
 public:
  TBinXmlWriter(TXmlNameTable& names, uint32_t options) : names_(names), options_(options) {}

  const std::string& Bytes() const { return bytes_; }

  void WriteHeader() {
    bytes_ += BinXmlSignature;
    AppendValue<uint32_t>(bytes_, options_);
  }

  void WriteNameTable() {
    std::map<uint32_t, std::vector<int32_t>> buckets;
    WriteLongint(names_.Count());
    for (int32_t id = 0; id < names_.Count(); ++id) {
      const std::string_view name = names_.GetName(id);
      WriteXmlString(name);
      // Only buckets in use get an entry, and the map yields them by ascending index. With 8
      // buckets, a name whose hash key is 21 goes to bucket 5.
      buckets[NameHashKey(name) % Narrow<uint32_t>(names_.BucketCount())].push_back(id);
    }

    WriteLongint(names_.BucketCount());
    WriteCount(buckets.size());
    for (const auto& [index, ids] : buckets) {
      WriteCount(index);
      WriteCount(ids.size());
      for (const int32_t id : ids) AppendValue<int32_t>(bytes_, id);
    }
  }

  void WriteBody(const TXmlNode& node, int depth) {
    WriteLongint(node.Get_AttrCount());
    for (const TXmlAttrData& attribute : node.Attributes()) {
      WriteNameID(attribute.NameID(), node, NameOf::kAttribute);
      WriteVariant(attribute.Value());
    }
    WriteLongint(node.ChildCount());
    for (const IXmlNode& child : node.Children()) WriteChild(*child, depth + 1);
  }

 private:
  void WriteChild(const TXmlNode& node, int depth) {
    AppendValue<uint8_t>(bytes_, node.Get_NodeType());
    switch (node.Get_NodeType()) {
      case NODE_ELEMENT:
        CheckXmlDepth(depth);
        WriteNameID(node.Get_NodeNameID(), node, NameOf::kElement);
        // A value counts only while there are no children. With children an empty variant fills
        // the place, so the layout stays the same.
        WriteVariant(node.ChildCount() == 0 ? node.Get_TypedValue() : Variant());
        return WriteBody(node, depth);
      case NODE_PROCESSING_INSTRUCTION:
        CheckXmlDepth(depth - 1);  // The deepest element may still have one.
        WriteNameID(node.Get_NodeNameID(), node, NameOf::kInstruction);
        WriteXmlString(DataOf(node));
        return WriteBody(node, depth);
      case NODE_TEXT: return WriteVariant(node.Get_TypedValue());
      case NODE_CDATA_SECTION:
      case NODE_COMMENT: return WriteXmlString(DataOf(node));
      default:
        throw XmlTreeException(Cp1251(u"Ошибка записи двоичного XML: некорректный тип узла"));
    }
  }

  // The reader refuses an empty name, by the ID -1 or by that of a stored "", as no text could
  // hold it; so does the writer, lest a saved form not load again.
  void WriteNameID(int32_t id, const TXmlNode& node, NameOf what) {
    // A node may have its table from another document, so its ID is mapped into the table that is
    // saved with the tree.
    const int32_t here = names_.Checked(names_.Translate(id, *node.Get_NameTable()));
    if (names_.GetName(here).empty()) ThrowNameless(what, node);
    WriteLongint(here);
  }

  void WriteVariant(const Variant& value) {
    // Strings keep their own width here, whatever BINXML_USE_WIDE_CHARS says, as the type written
    // first tells them apart.
    WriteLongint(static_cast<int32_t>(value.Type()));
    value.Visit(Overloaded{
        [](Variant::Empty) {},
        [](Variant::Null) {},
        [&](bool flag) { AppendValue<uint16_t>(bytes_, flag ? 0xFFFF : 0); },
        [&](const std::string& text) { WriteCounted(text); },
        [&](const std::u16string& text) { WriteCounted(text); },
        [&](const Variant::ByteArray& bytes) { WriteCounted(bytes); },
        [&]<WireValue T>(const T& number) { AppendValue<T>(bytes_, number); },
    });
  }

  void WriteXmlString(std::string_view text) {
    if ((options_ & BINXML_USE_WIDE_CHARS) != 0) {
      WriteCounted(platform::ToUtf16(text));
    } else {
      WriteCounted(text);
    }
  }

  template <class Sequence>
  void WriteCounted(const Sequence& items) {
    // Counts items, not bytes: three UTF-16 units give the count 3 and six bytes.
    WriteCount(items.size());
    bytes_.append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof items[0]);
  }

  void WriteCount(size_t count) { WriteLongint(Narrow<int32_t>(count)); }

  void WriteLongint(int32_t value) {
    // Takes one, two or five bytes. Below kTwoByteIntegerMark the only byte is the value itself;
    // in the two-byte range 0x12C becomes that mark plus 1, then 0x2C; -1 takes the long mark and
    // four bytes.
    if (value < 0 || value > kLargestTwoByteInteger) {
      AppendValue<uint8_t>(bytes_, kLongIntegerMark);
      return AppendValue<int32_t>(bytes_, value);
    }
    if (value >= kTwoByteIntegerMark) bytes_ += LowBits<char>(kTwoByteIntegerMark + (value >> 8));
    bytes_ += LowBits<char>(value);
  }

  TXmlNameTable& names_;
  uint32_t options_;
  std::string bytes_;
};

}  // namespace

std::string WriteBinaryXml(const TXmlNode& document, uint32_t options) {
  // The tree goes first: a node that another document shares may bring names that the table lacks.
  TBinXmlWriter tree(*document.Get_NameTable(), options);
  tree.WriteBody(document, 0);
  // The options must match those of the tree, as the header stores them and they decide how its
  // texts are encoded.
  TBinXmlWriter head(*document.Get_NameTable(), options);
  head.WriteHeader();
  head.WriteNameTable();
  return head.Bytes() + tree.Bytes();
}

}  // namespace quib
