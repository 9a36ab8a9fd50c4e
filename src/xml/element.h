#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/node.h"

namespace quib {

// An element is empty, holds a value, or has children.
class TXmlElement final : public TXmlNode {
 public:
  TXmlElement(IXmlNameTable names, int32_t name_id);

  // The held value, or the texts and CDATA sections among the children. Unless white space is
  // preserved, a blank goes before each text but the first.
  std::string Get_Text() const override;
  // Both setters remove all children.
  void Set_Text(std::string_view text) override;
  void Set_TypedValue(const Variant& value) override;
  Variant Get_TypedValue() const override;
  VarType Get_DataType() const override;

  // These drop the held value and all text and CDATA children, and append the new content.
  void ReplaceTextByCDATASection(std::string_view text);
  // As Base64; see BinToBase64 for the length.
  void ReplaceTextByBynaryData(std::string_view bytes, int32_t max_line_length);
  // Raises XmlTreeException when the text is not Base64.
  std::string GetTextAsBynaryData() const;

  // For the library's readers and writers. The value counts only while there are no children.
  const Variant& HeldValue() const { return held_; }
  TXmlNodeList& GetChilds() override;

 private:
  IXmlNode CloneValue() const override;
  std::string TextAtDepth(int depth) const;
  void RemoveText();

  Variant held_;
};

}  // namespace quib
