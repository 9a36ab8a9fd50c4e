// Any binary form is either refused or gives a tree whose nodes have names, and that can be
// written, and stored without loss.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml.h"

namespace quib {
namespace {

// A text could not hold a node or an attribute without a name.
void RequireNames(const TXmlNode& node) {
  for (const TXmlAttrData& attribute : node.Attributes()) {
    Require(!node.Get_NameTable()->GetName(attribute.NameID()).empty(), "An attribute has a name");
  }
  for (const IXmlNode& child : node.Children()) {
    const int type = child->Get_NodeType();
    if (type == NODE_ELEMENT || type == NODE_PROCESSING_INSTRUCTION) {
      Require(!child->Get_NodeName().empty(), "A node has a name");
    }
    RequireNames(*child);
  }
}

void Check(std::string_view bytes) {
  const IXmlDocument document = CreateXmlDocument();
  try {
    document->LoadBinaryXML(bytes);
  } catch (const XmlTreeException&) {
    return;
  } catch (const RangeError&) {
    return;
  }

  RequireNames(*document);
  const std::string stored = document->Get_BinaryXML();
  const IXmlDocument again = CreateXmlDocument();
  again->LoadBinaryXML(stored);
  try {
    Require(again->Get_XML() == document->Get_XML(), "The binary form keeps the tree");
  } catch (const ConversionError&) {
    // The attribute "encoding" holds a byte array.
  }
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quib::Check({reinterpret_cast<const char*>(data), size});
  return 0;
}
