// A node's identity: its kind, its document, its name table, and its clones.
#include "xml/node.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xml/conversions.h"
#include "xml/defaults.h"
#include "xml/document.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
#include "xml/writer.h"

namespace quib {

// Hands out a node and all below it, each once, in no particular order and without recursion.
class TXmlNode::Walk {
 public:
  explicit Walk(TXmlNode& root) : waiting_{&root} {}

  // Null at the end.
  TXmlNode* Next() {
    while (!waiting_.empty()) {
      TXmlNode* node = waiting_.back();
      waiting_.pop_back();
      // Only a node that stands in more than one place can be met again.
      if (node->places_ > 1 && !met_.insert(node).second) continue;
      for (const IXmlNode& child : node->Children()) waiting_.push_back(child.get());
      return node;
    }
    return nullptr;
  }

 private:
  std::vector<TXmlNode*> waiting_;
  std::unordered_set<const TXmlNode*> met_;
};

TXmlNode::TXmlNode(XmlNodeType type, IXmlNameTable names, int32_t name_id)
    : type_(type), name_id_(name_id), names_(std::move(names)) {}

TXmlNode::~TXmlNode() {
  if (children_) children_->Abandon();
}

template <class Kind>
Ref<Kind> TXmlNode::As(XmlNodeType type) {
  return Ref<Kind>(type_ == type ? static_cast<Kind*>(this) : nullptr);
}

IXmlElement TXmlNode::AsElement() { return As<TXmlElement>(NODE_ELEMENT); }
IXmlText TXmlNode::AsText() { return As<TXmlText>(NODE_TEXT); }
IXmlCDATASection TXmlNode::AsCDATASection() { return As<TXmlCDATASection>(NODE_CDATA_SECTION); }
IXmlComment TXmlNode::AsComment() { return As<TXmlComment>(NODE_COMMENT); }
IXmlProcessingInstruction TXmlNode::AsProcessingInstruction() {
  return As<TXmlProcessingInstruction>(NODE_PROCESSING_INSTRUCTION);
}

const TXmlDocument* TXmlNode::GetOwnerDocument() const {
  const TXmlNode* node = this;
  while (node != nullptr && node->type_ != NODE_DOCUMENT) node = node->parent_;
  return static_cast<const TXmlDocument*>(node);
}

IXmlDocument TXmlNode::Get_OwnerDocument() const {
  return IXmlDocument(const_cast<TXmlDocument*>(GetOwnerDocument()));
}

bool TXmlNode::PreservesWhiteSpace() const {
  const TXmlDocument* document = GetOwnerDocument();
  return document != nullptr ? document->Get_PreserveWhiteSpace() : DefaultPreserveWhiteSpace;
}

std::string TXmlNode::ValueText(const Variant& value) const {
  return VarToXSTR(value, CodePageOf(GetOwnerDocument()));
}

std::string TXmlNode::Get_XML() const { return WriteXmlText(*this); }

IXmlNode TXmlNode::CloneNode(bool deep) const {
  if (deep) return CloneTree(type_ == NODE_DOCUMENT ? 0 : 1);
  IXmlNode clone = CloneValue();
  if (type_ != NODE_DOCUMENT) clone->attributes_ = attributes_;
  return clone;
}

IXmlNode TXmlNode::CloneTree(int depth) const {
  IXmlNode clone = CloneNode(false);
  if (type_ == NODE_ELEMENT || type_ == NODE_DOCUMENT) {
    CheckXmlDepth(depth);
    for (const IXmlNode& child : Children()) clone->AppendChild(child->CloneTree(depth + 1));
  }
  return clone;
}

void TXmlNode::PrepareToJoin(const TXmlNode& parent) {
  if (Holds(parent)) throw XmlTreeException("A node cannot be inserted below itself");
  if (names_ == parent.names_) return;
  Walk walk(*this);
  while (TXmlNode* node = walk.Next()) node->SetNameTable(parent.names_);
}

bool TXmlNode::Holds(const TXmlNode& node) {
  // The way up from `node` is known while each node on it stands in one place; the way down from
  // here is always known. They are taken step by step in turn, so the shorter one answers.
  if (ChildCount() == 0) return &node == this;  // As every node that a reader inserts.
  const TXmlNode* up = &node;
  std::optional<Walk> down;  // Built from below, the way up ends at once.
  while (true) {
    if (up != nullptr) {
      if (up == this) return true;
      if (up->places_ == 0) return false;
      up = up->places_ == 1 ? up->parent_ : nullptr;
    }
    if (!down) down.emplace(*this);
    const TXmlNode* below = down->Next();
    if (below == nullptr) return false;
    if (below == &node) return true;
  }
}

void TXmlNode::SetNameTable(const IXmlNameTable& names) {
  name_id_ = names->Translate(name_id_, *names_);
  attributes_.TranslateNames(*names_, *names);
  names_ = names;
}

}  // namespace quib
