/*
 * Keeps an element's content in one of two forms: a single held value, or child nodes. Asking for
 * the list through GetChilds turns a held value into a text child, while the setters go the other
 * way and drop all children. The getters look at the child count first and use the held value only
 * when it is 0.
 */
#include "xml/element.h"

#include <utility>

#include "xml/base64.h"
#include "xml/conversions.h"
#include "xml/defaults.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"

namespace quib {

TXmlElement::TXmlElement(IXmlNameTable names, int32_t name_id)
    : TXmlNode(NODE_ELEMENT, std::move(names), name_id) {}

IXmlNode TXmlElement::CloneValue() const {
  IXmlElement clone = MakeRef<TXmlElement>(Get_NameTable(), Get_NodeNameID());
  clone->held_ = held_;
  return clone;
}

TXmlNodeList& TXmlElement::GetChilds() {
  TXmlNodeList& children = TXmlNode::GetChilds();
  // An empty or null value makes no text node. A null one stays in held_, hidden while there are
  // children.
  if (!held_.IsEmpty() && !held_.IsNull()) {
    children.Insert(MakeRef<TXmlText>(Get_NameTable(), held_));
    held_ = {};
  }
  return children;
}

std::string TXmlElement::Get_Text() const { return TextAtDepth(1); }

std::string TXmlElement::TextAtDepth(int depth) const {
  CheckXmlDepth(depth);
  if (ChildCount() == 0) return held_.IsEmpty() ? "" : ValueText(held_);

  const bool preserve = PreservesWhiteSpace();
  std::string text;
  for (const IXmlNode& child : Children()) {
    const XmlNodeType type = child->Get_NodeType();
    std::string piece;
    if (IsTextOrCDATA(*child)) {
      piece = child->Get_Text();
    } else if (type == NODE_ELEMENT && !IgnoreChildText) {
      piece = child->AsElement()->TextAtDepth(depth + 1);
    }
    // CDATA joins without a blank, so that the pieces of SplitForCDATA fit together again: "a]"
    // and "]>b" give "a]]>b".
    if (!text.empty() && !piece.empty() && !preserve && type != NODE_CDATA_SECTION) text += ' ';
    text += piece;
  }
  return text;
}

void TXmlElement::Set_Text(std::string_view text) { Set_TypedValue(text); }

void TXmlElement::Set_TypedValue(const Variant& value) {
  // Stored first, as `value` may refer to the content of a child.
  held_ = value;
  RemoveAllChilds();
}

Variant TXmlElement::Get_TypedValue() const { return ChildCount() > 0 ? Get_Text() : held_; }

VarType TXmlElement::Get_DataType() const {
  return ChildCount() > 0 || held_.IsEmpty() ? VarType::kString : held_.Type();
}

void TXmlElement::RemoveText() {
  held_ = {};
  // Runs backwards, so that a deletion shifts only children already looked at. As held_ is empty
  // by now, GetChilds adds none.
  for (int32_t index = ChildCount() - 1; index >= 0; --index) {
    if (IsTextOrCDATA(*Child(index))) GetChilds().Delete(index);
  }
}

void TXmlElement::ReplaceTextByCDATASection(std::string_view text) {
  RemoveText();
  for (const std::string_view section : SplitForCDATA(text)) AppendCDATA(section);
}

void TXmlElement::ReplaceTextByBynaryData(std::string_view bytes, int32_t max_line_length) {
  RemoveText();
  AppendText(BinToBase64(bytes, max_line_length))->MarkAsBase64();
}

std::string TXmlElement::GetTextAsBynaryData() const { return Base64ToBin(Get_Text()); }

}  // namespace quib
