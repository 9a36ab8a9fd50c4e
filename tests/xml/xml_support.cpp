/*
 * Turns trees and errors into strings, so that a failed comparison shows both sides in full, and
 * builds long texts and deep trees. Outline joins the children of a node, taking the start of each
 * from Heading and adding attributes and descendants itself.
 */
#include "tests/xml/xml_support.h"

namespace quib::test {
namespace {

std::string Heading(const TXmlNode& node) {
  std::string name(node.Get_NodeName());
  switch (node.Get_NodeType()) {
    case NODE_TEXT: return "text:" + node.Get_Text();
    case NODE_CDATA_SECTION: return "cdata:" + node.Get_Text();
    case NODE_COMMENT: return "comment:" + std::string(DataOf(node));
    case NODE_PROCESSING_INSTRUCTION: return "pi " + name + ':' + node.Get_Text();
    default: return name;
  }
}

}  // namespace

std::string Outline(const TXmlNode& parent) {
  std::string text;
  for (const IXmlNode& node : parent.Children()) {
    if (!text.empty()) text += '|';
    text += Heading(*node);
    for (int32_t i = 0; i < node->Get_AttrCount(); ++i) {
      text += '[' + std::string(node->Get_AttrName(i)) + '=' +
              node->GetAttr(node->Get_AttrNameID(i)) + ']';
    }
    // One nested call per level, so this does not suit the very deep trees that Nest can build.
    if (node->ChildCount() > 0) text += '(' + Outline(*node) + ')';
  }
  return text;
}

std::string Fault(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return std::string(error.ClassName()) + ": " + error.Message();
  }
  // No expected fault reads like this, so a missing exception fails the comparison.
  return "nothing was thrown";
}

std::string TreeFault(std::string_view message) {
  return "XmlTreeException: " + std::string(message);
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

IXmlNode Nest(IXmlNode parent, int depth) {
  while (depth-- > 0) parent = parent->AppendElement("a");
  // A depth of zero answers the parent itself.
  return parent;
}

}  // namespace quib::test
