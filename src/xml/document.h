#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "xml/binary_form.h"
#include "xml/node.h"
#include "xml/writer.h"

namespace quib {

// The root of a tree.
class TXmlDocument final : public TXmlNode {
 public:
  // Given no table, or the default one, the document makes its own.
  explicit TXmlDocument(const IXmlNameTable& names);

  // The texts and CDATA sections among the children, with a blank between them.
  std::string Get_Text() const override;
  // Leaves one text node and nothing else.
  void Set_Text(std::string_view text) override;

  // The first element among the children.
  IXmlElement Get_DocumentElement() const;
  // The attribute "encoding" of the first child, or DefaultEncoding. Raises RangeError when there
  // are no children.
  std::string Get_Encoding() const;
  // What wide strings are converted to. Once known it is kept until the next NewDocument.
  uint32_t CodePage() const;

  // Whether blank text is parsed into nodes, and elements are written without indentation.
  bool Get_PreserveWhiteSpace() const { return preserve_white_space_; }
  void Set_PreserveWhiteSpace(bool value) { preserve_white_space_ = value; }

  // Replaces the children by a declaration and an empty element, which it answers. An empty
  // encoding stands for DefaultEncoding.
  IXmlElement NewDocument(std::string_view version, std::string_view encoding, XmlName root_name);

  // These make nodes without a parent.
  IXmlElement CreateElement(XmlName name) const;
  IXmlText CreateText(std::string_view data) const;
  IXmlCDATASection CreateCDATASection(std::string_view data) const;
  IXmlComment CreateComment(std::string_view data) const;
  IXmlProcessingInstruction CreateProcessingInstruction(XmlName target,
                                                        std::string_view data) const;

  // Loading replaces the children and attributes; the binary form replaces the name table too.
  // Faulty input raises XmlTreeException (binary also RangeError), and what was read before stays.

  // Text or the binary form. Raises when there is no root element.
  void LoadXML(std::string_view xml);
  void LoadBinaryXML(std::string_view bytes);
  // Text, which must begin at the start of the stream and have a root element, or the binary form.
  void Load(TStream& stream);
  void Load(const std::string& path);
  // LoadXML of one of the module's resources. A missing or empty one changes nothing.
  void LoadResource(const char* type, const char* name);

  // The bytes of Get_XML, without any conversion or byte-order mark.
  void Save(TStream& stream) const;
  void Save(const std::string& path) const;
  // See WriteXmlText.
  void SaveWithElementBody(TStream& stream, const TGetBodyCallback& get_body,
                           std::string_view tag_to_write_in) const;

  std::string Get_BinaryXML() const { return WriteBinaryXml(*this, 0); }
  // `options` is a sum of BINXML_ flags. What WriteBinaryXml raises, these raise before they write
  // anything, and an existing file keeps its bytes.
  void SaveBinary(TStream& stream, uint32_t options = 0) const;
  void SaveBinary(const std::string& path, uint32_t options = 0) const;

 private:
  IXmlNode CloneValue() const override;
  void Clear();
  void RequireRootElement() const;

  bool preserve_white_space_;
  mutable uint32_t code_page_ = 0;  // 0 until it is known.
};

// The system's code page where there is no document, or an empty one.
uint32_t CodePageOf(const TXmlDocument* document);

// Without a root name the document is empty; see NewDocument. Documents that are given the same
// table share their name IDs, and must then be used by one thread at a time together.
IXmlDocument CreateXmlDocument(std::string_view root_name = {}, std::string_view version = "1.0",
                               std::string_view encoding = {}, const IXmlNameTable& names = {});
IXmlDocument LoadXmlDocumentFromXML(std::string_view xml);
IXmlDocument LoadXmlDocument(const std::string& path);

}  // namespace quib
