// Selecting elements by name, by path and by the value of an attribute.
#include <algorithm>
#include <optional>

#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/node.h"

namespace quib {
namespace {

void RequireName(std::string_view expression) {
  if (!IsName(expression)) {
    throw XmlTreeException("Select node by expression is not implemented in XmlTree");
  }
}

// The names between the slashes; a leading, doubled or final slash means nothing.
std::vector<std::string_view> StepsOf(std::string_view path) {
  std::vector<std::string_view> steps;
  for (size_t start = 0; start < path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) RequireName(steps.emplace_back(path.substr(start, end - start)));
    start = end + 1;
  }
  return steps;
}

bool Matches(const TXmlAttrData* attribute, const Variant& wanted) {
  try {
    return attribute != nullptr && SameValue(attribute->Value(), wanted);
  } catch (const ConversionError&) {
    return false;
  }
}

// The name of the attribute that an expression such as "@code" stands for. Anything else after the
// at sign is a path, and is refused as such, so that no attribute gets a name that XML cannot hold.
std::optional<std::string_view> AttributeOf(std::string_view expression) {
  if (!expression.starts_with('@') || !IsName(expression.substr(1))) return std::nullopt;
  return expression.substr(1);
}

}  // namespace

IXmlNodeList TXmlNode::SelectNodes(std::string_view expression) {
  RequireName(expression);
  const int32_t id = names_->GetID(expression, true);
  IXmlNodeList selected = MakeRef<TXmlNodeList>(nullptr);
  for (const IXmlNode& child : XmlNodeRange(&GetChilds())) {
    if (child->type_ == NODE_ELEMENT && NameIdOf(*child) == id) selected->Insert(child);
  }
  return selected;
}

TXmlNode* TXmlNode::SelectChild(std::string_view name) {
  const int32_t id = names_->GetID(name, true);
  for (const IXmlNode& child : XmlNodeRange(&GetChilds())) {
    if (child->type_ == NODE_ELEMENT && NameIdOf(*child) == id) return child.get();
  }
  return nullptr;
}

IXmlNode TXmlNode::SelectSingleNode(std::string_view expression) {
  TXmlNode* node = this;
  for (const std::string_view step : StepsOf(expression)) {
    node = node->SelectChild(step);
    if (node == nullptr) break;
  }
  return IXmlNode(node);
}

IXmlElement TXmlNode::FindElement(XmlName element_name, XmlName attr_name,
                                  const Variant& attr_value) const {
  if (!children_) return nullptr;
  const int32_t element_id = element_name.ToRead(*names_);
  const int32_t attr_id = attr_name.ToRead(*names_);
  for (const IXmlNode& child : Children()) {
    if (child->type_ == NODE_ELEMENT && NameIdOf(*child) == element_id &&
        Matches(child->FindAttr(child->names_->Translate(attr_id, *names_)), attr_value)) {
      return child->AsElement();
    }
  }
  return nullptr;
}

Variant TXmlNode::Get_Values(std::string_view expression) {
  if (const auto attribute = AttributeOf(expression)) return GetVarAttr(*attribute, "");
  const IXmlNode node = SelectSingleNode(expression);
  return node ? node->Get_TypedValue() : "";
}

void TXmlNode::Set_Values(std::string_view expression, const Variant& value) {
  if (const auto attribute = AttributeOf(expression)) return SetVarAttr(*attribute, value);
  TXmlNode* node = this;
  for (const std::string_view step : StepsOf(expression)) {
    TXmlNode* child = node->SelectChild(step);
    node = child != nullptr ? child : node->AppendElement(step).get();
  }
  node->Set_TypedValue(value);
}

}  // namespace quib
