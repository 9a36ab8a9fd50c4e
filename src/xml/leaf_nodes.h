// The nodes that carry a text or a value instead of children.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/node.h"

namespace quib {

class TXmlText final : public TXmlNode {
 public:
  TXmlText(IXmlNameTable names, Variant value);

  std::string Get_Text() const override { return ValueText(value_); }
  void Set_Text(std::string_view text) override { Set_TypedValue(text); }
  VarType Get_DataType() const override { return value_.Type(); }
  Variant Get_TypedValue() const override { return value_; }
  void Set_TypedValue(const Variant& value) override;

  const Variant& Value() const { return value_; }
  // Base64 text is written without escaping, line breaks and all. A new value clears the mark.
  bool IsBase64Text() const { return is_base64_; }
  void MarkAsBase64() { is_base64_ = true; }

 private:
  IXmlNode CloneValue() const override;

  Variant value_;
  bool is_base64_ = false;
};

// A node whose content is a plain string.
class TXmlCharacterData : public TXmlNode {
 public:
  std::string Get_Text() const override { return data_; }
  void Set_Text(std::string_view text) override { data_ = text; }

  // As it is stored.
  std::string_view Data() const { return data_; }

 protected:
  TXmlCharacterData(XmlNodeType type, IXmlNameTable names, int32_t name_id, std::string_view data);

 private:
  std::string data_;
};

using IXmlCharacterData = Ref<TXmlCharacterData>;

class TXmlCDATASection final : public TXmlCharacterData {
 public:
  TXmlCDATASection(IXmlNameTable names, std::string_view data);

 private:
  IXmlNode CloneValue() const override;
};

class TXmlComment final : public TXmlCharacterData {
 public:
  TXmlComment(IXmlNameTable names, std::string_view data);

  // Trimmed, unless white space is preserved.
  std::string Get_Text() const override;

 private:
  IXmlNode CloneValue() const override;
};

// Its name is the target. The XML declaration has attributes in place of data.
class TXmlProcessingInstruction final : public TXmlCharacterData {
 public:
  TXmlProcessingInstruction(IXmlNameTable names, int32_t target_id, std::string_view data);

 private:
  IXmlNode CloneValue() const override;
};

// Only for a CDATA section, a comment or a processing instruction.
inline std::string_view DataOf(const TXmlNode& node) {
  return static_cast<const TXmlCharacterData&>(node).Data();
}

inline bool IsTextOrCDATA(const TXmlNode& node) {
  return node.Get_NodeType() == NODE_TEXT || node.Get_NodeType() == NODE_CDATA_SECTION;
}

}  // namespace quib
