// Adding, finding and removing children.
#include "runtime/format.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
#include "xml/node.h"

namespace quib {
namespace {

// Answers the handle it was given, so that a call can check an argument in the place where it is
// used.
const IXmlNode& Present(const IXmlNode& node) {
  if (!node) throw XmlTreeException("A node is expected, but none is given");
  return node;
}

}  // namespace

// Editing goes through this virtual method, so that a kind of node can prepare its list first.
// Children() and ChildCount() read children_ directly and never create it.
TXmlNodeList& TXmlNode::GetChilds() {
  if (!children_) children_ = MakeRef<TXmlNodeList>(this);
  return *children_;
}

const IXmlNode& TXmlNode::Child(int32_t index) const {
  if (index < 0 || index >= ChildCount()) ThrowRangeError();
  return children_->At(index);
}

void TXmlNode::AppendChild(const IXmlNode& child) { GetChilds().Insert(Present(child)); }

void TXmlNode::InsertBefore(const IXmlNode& child, const IXmlNode& before) {
  TXmlNodeList& children = GetChilds();
  // IndexOf answers -1 for a node that is no child, and Insert takes -1 as the end, so both cases
  // append.
  children.Insert(Present(child), before ? children.IndexOf(*before) : -1);
}

void TXmlNode::ReplaceChild(const IXmlNode& new_child, const IXmlNode& old_child) {
  // Checked ahead of the search, so that an absent new node raises even when the old one is no
  // child.
  Present(new_child);
  TXmlNodeList& children = GetChilds();
  const int32_t index = children.IndexOf(*Present(old_child));
  if (index >= 0) children.Replace(index, new_child);
}

void TXmlNode::RemoveChild(const IXmlNode& child) { GetChilds().Remove(*Present(child)); }

void TXmlNode::RemoveAllChilds() {
  if (children_) children_->Clear();
}

// The new node starts with this node's name table, so Insert has no names to translate.
template <class Kind, class... Args>
Ref<Kind> TXmlNode::AppendNew(Args... args) {
  Ref<Kind> node = MakeRef<Kind>(names_, args...);
  GetChilds().Insert(node);
  return node;
}

IXmlElement TXmlNode::AppendElement(XmlName name) {
  return AppendNew<TXmlElement>(name.ToWrite(*names_));
}

IXmlText TXmlNode::AppendText(std::string_view data) { return AppendNew<TXmlText>(data); }

IXmlCDATASection TXmlNode::AppendCDATA(std::string_view data) {
  return AppendNew<TXmlCDATASection>(data);
}

IXmlComment TXmlNode::AppendComment(std::string_view data) { return AppendNew<TXmlComment>(data); }

IXmlProcessingInstruction TXmlNode::AppendProcessingInstruction(XmlName target,
                                                                std::string_view data) {
  return AppendNew<TXmlProcessingInstruction>(target.ToWrite(*names_), data);
}

TXmlNode* TXmlNode::FindFirstChild(int32_t name_id) const {
  for (const IXmlNode& child : Children()) {
    // Compares IDs of this node's table, since a child may have moved on to another one.
    // Translating can register the child's name here.
    if (NameIdOf(*child) == name_id) return child.get();
  }
  return nullptr;
}

std::string TXmlNode::GetChildText(XmlName name, std::string_view fallback) const {
  const TXmlNode* child = FindFirstChild(name.ToRead(*names_));
  return child != nullptr ? child->Get_Text() : std::string(fallback);
}

void TXmlNode::SetChildText(XmlName name, std::string_view text) {
  // The exact ID is settled first, and EnsureChild takes an ID as it is. With only "item"
  // registered, SetChildText("Item") adds an "Item", whereas EnsureChild("Item") settles for
  // "item".
  EnsureChild(name.ToWrite(*names_))->Set_Text(text);
}

IXmlNode TXmlNode::NeedChild(XmlName name) const {
  const int32_t id = name.ToRead(*names_);
  if (TXmlNode* child = FindFirstChild(id)) return IXmlNode(child);
  throw NeedChildException(Format("Error: child element \"%s\" not found.", {names_->GetName(id)}));
}

IXmlNode TXmlNode::EnsureChild(XmlName name) {
  const int32_t id = name.ToRead(*names_);
  if (TXmlNode* child = FindFirstChild(id)) return IXmlNode(child);
  // Uses the ID that the search used, so the new element may begin with the other case than the
  // name given.
  return AppendElement(id);
}

}  // namespace quib
