/*
 * Implements the root of a tree: it makes nodes, replaces its content from text or the binary
 * form, and hands itself to the writers. The nodes it makes get the document's own name table, so
 * that name IDs agree throughout. Loading clears the tree before a parser or reader fills it, so
 * after faulty input the old content is gone. Saving builds all the bytes before it writes to the
 * stream or opens the file.
 */
#include "xml/document.h"

#include "platform/code_page.h"
#include "platform/module.h"
#include "runtime/checked.h"
#include "runtime/file_stream.h"
#include "xml/defaults.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
#include "xml/parser.h"

namespace quib {
namespace {

IXmlNameTable TableToUse(const IXmlNameTable& given) {
  // Before StartXml the default table is null too, so the first test is what turns a null `given`
  // into a new table then.
  return given && given != DefaultNameTable() ? given : MakeRef<TXmlNameTable>();
}

// Leaves the position where it was.
bool BinaryFormFollows(TStream& stream) {
  constexpr auto kLength = static_cast<int64_t>(BinXmlSignature.size());
  // A signature with nothing behind it does not count as the binary form.
  if (stream.Size() <= kLength) return false;
  const std::string start = stream.ReadBytes(kLength);
  stream.Seek(-kLength, SeekOrigin::kCurrent);
  return XmlIsInBinaryFormat(start);
}

// Takes the finished bytes, so that a tree that cannot be written does not cost the old file.
void WriteToFile(const std::string& path, std::string_view bytes) {
  TFileStream(path, FileMode::kCreate).WriteBytes(bytes);
}

}  // namespace

TXmlDocument::TXmlDocument(const IXmlNameTable& names)
    : TXmlNode(NODE_DOCUMENT, TableToUse(names), TXmlNameTable::kDocumentID),
      preserve_white_space_(DefaultPreserveWhiteSpace) {}

// Shares the name table, so that IDs mean the same in the clone.
IXmlNode TXmlDocument::CloneValue() const { return MakeRef<TXmlDocument>(Get_NameTable()); }

std::string TXmlDocument::Get_Text() const {
  std::string text;
  for (const IXmlNode& child : Children()) {
    if (IsTextOrCDATA(*child) || (child->Get_NodeType() == NODE_ELEMENT && !IgnoreChildText)) {
      const std::string piece = child->Get_Text();
      // A blank goes only between pieces that are not empty: "a", "" and "b" give "a b".
      if (!text.empty() && !piece.empty()) text += ' ';
      text += piece;
    }
  }
  return text;
}

void TXmlDocument::Set_Text(std::string_view text) {
  // Made before the children go, as `text` may be a view into one of them.
  const IXmlNode node = CreateText(text);
  RemoveAllChilds();
  AppendChild(node);
}

IXmlElement TXmlDocument::Get_DocumentElement() const {
  for (const IXmlNode& child : Children()) {
    if (IXmlElement element = child->AsElement()) return element;
  }
  return nullptr;
}

std::string TXmlDocument::Get_Encoding() const {
  return Child(0)->GetAttr("encoding", DefaultEncoding);
}

uint32_t TXmlDocument::CodePage() const {
  // A code page of 0 looks like one that is not yet known, so it is asked for again on each call.
  if (code_page_ == 0) code_page_ = EncodingToCodePage(Get_Encoding());
  return code_page_;
}

IXmlElement TXmlDocument::NewDocument(std::string_view version, std::string_view encoding,
                                      XmlName root_name) {
  // Both nodes are complete before the old children go, so a failure while making them leaves the
  // tree as it was.
  IXmlElement root = CreateElement(root_name);
  const IXmlNode declaration = CreateProcessingInstruction(TXmlNameTable::kXmlID, "");
  declaration->SetAttr("version", version);
  declaration->SetAttr("encoding", encoding.empty() ? DefaultEncoding : encoding);

  // Makes CodePage ask again, now for the new encoding.
  code_page_ = 0;
  RemoveAllChilds();
  // Goes in first, as Get_Encoding reads the first child.
  AppendChild(declaration);
  AppendChild(root);
  return root;
}

IXmlElement TXmlDocument::CreateElement(XmlName name) const {
  // The name is looked up in the same table that the element gets, as an ID means nothing without
  // its table.
  return MakeRef<TXmlElement>(Get_NameTable(), name.ToWrite(*Get_NameTable()));
}

IXmlText TXmlDocument::CreateText(std::string_view data) const {
  return MakeRef<TXmlText>(Get_NameTable(), data);
}

IXmlCDATASection TXmlDocument::CreateCDATASection(std::string_view data) const {
  return MakeRef<TXmlCDATASection>(Get_NameTable(), data);
}

IXmlComment TXmlDocument::CreateComment(std::string_view data) const {
  return MakeRef<TXmlComment>(Get_NameTable(), data);
}

IXmlProcessingInstruction TXmlDocument::CreateProcessingInstruction(XmlName target,
                                                                    std::string_view data) const {
  const IXmlNameTable& names = Get_NameTable();
  return MakeRef<TXmlProcessingInstruction>(names, target.ToWrite(*names), data);
}

void TXmlDocument::Clear() {
  RemoveAllChilds();
  RemoveAllAttrs();
}

void TXmlDocument::RequireRootElement() const {
  if (!Get_DocumentElement()) throw XmlTreeException("Error: no root element");
}

void TXmlDocument::LoadXML(std::string_view xml) {
  if (XmlIsInBinaryFormat(xml)) {
    LoadBinaryXML(xml);
  } else {
    Clear();
    ParseXML(xml, *this, preserve_white_space_);
  }
  RequireRootElement();
}

void TXmlDocument::LoadBinaryXML(std::string_view bytes) {
  // The nodes go before the table that their IDs refer to. Making a new table leaves other
  // documents that share the old one untouched.
  Clear();
  SetNameTable(MakeRef<TXmlNameTable>());
  ReadBinaryXml(bytes, *this);
}

void TXmlDocument::Load(TStream& stream) {
  Clear();
  if (BinaryFormFollows(stream)) {
    // Returns without the check for a root element, which LoadXML makes for both forms.
    return LoadBinaryXML(stream.ReadBytes(Narrow<int32_t>(stream.Remaining())));
  }
  ParseXML(stream.ReadBytes(Narrow<int32_t>(stream.Size())), *this, preserve_white_space_);
  RequireRootElement();
}

void TXmlDocument::Load(const std::string& path) {
  TFileStream file(path, FileMode::kReadDenyWrite);
  Load(file);
}

void TXmlDocument::LoadResource(const char* type, const char* name) {
  const std::string_view bytes = platform::OwnResource(type, name);
  if (!bytes.empty()) LoadXML(bytes);
}

void TXmlDocument::Save(TStream& stream) const { stream.WriteBytes(Get_XML()); }

void TXmlDocument::Save(const std::string& path) const { WriteToFile(path, Get_XML()); }

void TXmlDocument::SaveWithElementBody(TStream& stream, const TGetBodyCallback& get_body,
                                       std::string_view tag_to_write_in) const {
  stream.WriteBytes(WriteXmlText(*this, get_body, tag_to_write_in));
}

void TXmlDocument::SaveBinary(TStream& stream, uint32_t options) const {
  stream.WriteBytes(WriteBinaryXml(*this, options));
}

void TXmlDocument::SaveBinary(const std::string& path, uint32_t options) const {
  WriteToFile(path, WriteBinaryXml(*this, options));
}

uint32_t CodePageOf(const TXmlDocument* document) {
  // Get_Encoding raises when there is no first child, so an empty document is answered here.
  if (document == nullptr || document->ChildCount() == 0) return platform::kDefaultCodePage;
  return document->CodePage();
}

IXmlDocument CreateXmlDocument(std::string_view root_name, std::string_view version,
                               std::string_view encoding, const IXmlNameTable& names) {
  IXmlDocument document = MakeRef<TXmlDocument>(names);
  if (!root_name.empty()) document->NewDocument(version, encoding, root_name);
  return document;
}

IXmlDocument LoadXmlDocumentFromXML(std::string_view xml) {
  IXmlDocument document = CreateXmlDocument();
  document->LoadXML(xml);
  return document;
}

IXmlDocument LoadXmlDocument(const std::string& path) {
  IXmlDocument document = CreateXmlDocument();
  document->Load(path);
  return document;
}

}  // namespace quib
