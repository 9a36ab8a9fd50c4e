#include <algorithm>

#include "platform/code_page.h"
#include "runtime/bytes.h"
#include "runtime/checked.h"
#include "xml/binary_form.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"

namespace quib {
namespace {

[[noreturn]] void ThrowBadData() { throw XmlTreeException("Error reading data."); }

// Nothing is reserved on the word of a count: memory grows only with the bytes that were read.
class TBinXmlReader {
 public:
  TBinXmlReader(std::string_view bytes, TXmlNameTable& names) : in_(bytes), names_(names) {}

  void ReadDocument(TXmlNode& document) {
    in_.Skip(BinXmlSignature.size());
    options_ = in_.Read<uint32_t>();
    ReadNames();
    ReadBuckets();
    ReadBody(document, 0);
  }

 private:
  void ReadNames() {
    const int32_t count = ReadCount();
    if (count < names_.Count()) ThrowBadData();
    for (const std::string_view built_in : TXmlNameTable::kBuiltInNames) {
      if (ReadXmlString() != built_in) ThrowBadData();
    }
    while (names_.Count() < count) names_.Append(ReadXmlString());
  }

  // Only their number is kept; what they hold follows from the names.
  void ReadBuckets() {
    names_.SetBucketCount(ReadLongint());
    for (int32_t left = ReadCount(); left > 0; --left) {
      if (ReadCount() >= names_.BucketCount()) ThrowRangeError();
      const int32_t ids = ReadCount();
      if (ids == 0) ThrowRangeError();
      ReadItems(ids, sizeof(int32_t));
    }
  }

  void ReadBody(TXmlNode& node, int depth) {
    for (int32_t left = ReadCount(); left > 0; --left) {
      const int32_t name_id = ReadNameID();
      node.SetVarAttr(name_id, ReadVariant());
    }
    const int32_t children = ReadLongint();
    if (children > 0) node.GetChilds().Clear();  // Children take the place of a held value.
    for (int32_t index = 0; index < children; ++index) ReadChild(node, depth + 1);
  }

  void ReadChild(TXmlNode& parent, int depth) {
    switch (in_.Read<uint8_t>()) {
      case NODE_ELEMENT: return ReadElement(parent, depth);
      case NODE_PROCESSING_INSTRUCTION: return ReadInstruction(parent, depth);
      case NODE_TEXT:
        return parent.AppendChild(MakeRef<TXmlText>(parent.Get_NameTable(), ReadVariant()));
      case NODE_CDATA_SECTION: parent.AppendCDATA(ReadXmlString()); return;
      case NODE_COMMENT: parent.AppendComment(ReadXmlString()); return;
      default:
        throw XmlTreeException(Cp1251(u"Ошибка чтения двоичного XML: некорректный тип узла"));
    }
  }

  void ReadElement(TXmlNode& parent, int depth) {
    CheckXmlDepth(depth);
    const IXmlNode element = parent.AppendElement(ReadNameID());
    element->Set_TypedValue(ReadVariant());
    ReadBody(*element, depth);
  }

  void ReadInstruction(TXmlNode& parent, int depth) {
    CheckXmlDepth(depth - 1);  // The deepest element may still have one.
    const int32_t target_id = ReadNameID();
    ReadBody(*parent.AppendProcessingInstruction(target_id, ReadXmlString()), depth);
  }

  Variant ReadVariant() {
    switch (static_cast<VarType>(Narrow<uint16_t>(ReadLongint()))) {
      case VarType::kEmpty: return {};
      case VarType::kNull: return Variant::Null{};
      case VarType::kInt16: return in_.Read<int16_t>();
      case VarType::kInt32: return in_.Read<int32_t>();
      case VarType::kSingle: return in_.Read<float>();
      case VarType::kDouble: return in_.Read<double>();
      case VarType::kCurrency: return in_.Read<Currency>();
      case VarType::kDate: return in_.Read<TDateTime>();
      case VarType::kWideString: return ReadCounted<std::u16string>();
      case VarType::kBoolean: return in_.Read<uint16_t>() != 0;
      case VarType::kInt8: return in_.Read<int8_t>();
      case VarType::kUInt8: return in_.Read<uint8_t>();
      case VarType::kUInt16: return in_.Read<uint16_t>();
      case VarType::kUInt32: return in_.Read<uint32_t>();
      case VarType::kInt64: return in_.Read<int64_t>();
      case VarType::kString: return ReadCounted<std::string>();
      case VarType::kByteArray: return ReadCounted<Variant::ByteArray>();
    }
    throw XmlTreeException("Error reading value: bad type.");
  }

  std::string ReadXmlString() {
    if ((options_ & BINXML_USE_WIDE_CHARS) == 0) return ReadCounted<std::string>();
    return platform::FromUtf16(ReadCounted<std::u16string>());
  }

  template <class Sequence>
  Sequence ReadCounted() {
    const int32_t count = ReadCount();
    const std::string_view bytes = ReadItems(count, sizeof(typename Sequence::value_type));
    Sequence items(static_cast<size_t>(count), 0);
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(items.data()));
    return items;
  }

  std::string_view ReadItems(int32_t count, size_t item_size) {
    if (static_cast<size_t>(count) > in_.Remaining() / item_size) ThrowBadData();
    return in_.ReadBytes(static_cast<size_t>(count) * item_size);
  }

  // No text could hold a node or an attribute without a name, so no form may bring one in: not by
  // the ID -1, nor by the ID of an empty name that the form stored itself. The stored empty name
  // alone does no harm, as no lookup answers its ID, so a table that holds one still loads.
  int32_t ReadNameID() {
    const int32_t id = names_.Checked(ReadLongint());
    if (names_.GetName(id).empty()) ThrowRangeError();
    return id;
  }

  int32_t ReadCount() {
    const int32_t count = ReadLongint();
    if (count < 0) ThrowRangeError();
    return count;
  }

  int32_t ReadLongint() {
    const auto first = in_.Read<uint8_t>();
    if (first < kTwoByteIntegerMark) return first;
    if (first == kLongIntegerMark) return in_.Read<int32_t>();
    return (first - kTwoByteIntegerMark) * 256 + in_.Read<uint8_t>();
  }

  ByteReader in_;
  TXmlNameTable& names_;
  uint32_t options_ = 0;
};

}  // namespace

void ReadBinaryXml(std::string_view bytes, TXmlNode& document) {
  try {
    TBinXmlReader(bytes, *document.Get_NameTable()).ReadDocument(document);
  } catch (const ReadError&) {
    ThrowBadData();
  }
}

}  // namespace quib
