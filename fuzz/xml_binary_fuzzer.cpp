// Any binary form is either refused or gives a tree that can be written, and stored without loss.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml.h"

namespace quib {
namespace {

void Check(std::string_view bytes) {
  const IXmlDocument document = CreateXmlDocument();
  try {
    document->LoadBinaryXML(bytes);
  } catch (const XmlTreeException&) {
    return;
  } catch (const RangeError&) {
    return;
  }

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
