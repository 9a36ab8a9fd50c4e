/*
 * Implements the nodes whose content is a variant or a string. Text, CDATA sections and comments
 * have fixed name IDs, while a processing instruction gets its ID from the caller, as its name is
 * the target. Each CloneValue builds a new node on the same name table from the stored content,
 * not from Get_Text.
 */
#include "xml/leaf_nodes.h"

#include <utility>

#include "runtime/text.h"

namespace quib {

TXmlText::TXmlText(IXmlNameTable names, Variant value)
    : TXmlNode(NODE_TEXT, std::move(names), TXmlNameTable::kTextID), value_(std::move(value)) {}

void TXmlText::Set_TypedValue(const Variant& value) {
  value_ = value;
  // The new value may need escaping, which marked text does not get.
  is_base64_ = false;
}

IXmlNode TXmlText::CloneValue() const {
  IXmlText clone = MakeRef<TXmlText>(Get_NameTable(), value_);
  // The constructor starts without the mark, so the copy would otherwise be escaped when written.
  clone->is_base64_ = is_base64_;
  return clone;
}

TXmlCharacterData::TXmlCharacterData(XmlNodeType type, IXmlNameTable names, int32_t name_id,
                                     std::string_view data)
    : TXmlNode(type, std::move(names), name_id), data_(data) {}

TXmlCDATASection::TXmlCDATASection(IXmlNameTable names, std::string_view data)
    : TXmlCharacterData(NODE_CDATA_SECTION, std::move(names), TXmlNameTable::kCDATASectionID,
                        data) {}

IXmlNode TXmlCDATASection::CloneValue() const {
  return MakeRef<TXmlCDATASection>(Get_NameTable(), Data());
}

TXmlComment::TXmlComment(IXmlNameTable names, std::string_view data)
    : TXmlCharacterData(NODE_COMMENT, std::move(names), TXmlNameTable::kCommentID, data) {}

std::string TXmlComment::Get_Text() const {
  // Trims only what is returned; Data and clones keep the blanks.
  return std::string(PreservesWhiteSpace() ? Data() : Trim(Data()));
}

IXmlNode TXmlComment::CloneValue() const { return MakeRef<TXmlComment>(Get_NameTable(), Data()); }

TXmlProcessingInstruction::TXmlProcessingInstruction(IXmlNameTable names, int32_t target_id,
                                                     std::string_view data)
    : TXmlCharacterData(NODE_PROCESSING_INSTRUCTION, std::move(names), target_id, data) {}

IXmlNode TXmlProcessingInstruction::CloneValue() const {
  return MakeRef<TXmlProcessingInstruction>(Get_NameTable(), Get_NodeNameID(), Data());
}

}  // namespace quib
