// Any text is either refused or gives a tree; and what is written of that tree reads back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml.h"

namespace quib {
namespace {

// XmlTreeException is the one refusal that is accepted; any other exception leaves Check uncaught.
void Check(std::string_view text, bool preserve_white_space) {
  const IXmlDocument document = CreateXmlDocument();
  document->Set_PreserveWhiteSpace(preserve_white_space);
  try {
    document->LoadXML(text);
  } catch (const XmlTreeException&) {
    return;
  }

  // From here on nothing is caught, so a written text that the reader refuses fails the run.
  const std::string written = document->Get_XML();
  const IXmlDocument again = LoadXmlDocumentFromXML(written);
  // This document was read before it got the white space setting below, so the root's name is
  // compared and not the whole text.
  Require(again->Get_DocumentElement()->Get_NodeName() ==
              document->Get_DocumentElement()->Get_NodeName(),
          "The root element reads back");

  again->Set_PreserveWhiteSpace(preserve_white_space);
  // The tree passes through the clone and then the binary form, so a loss in either shows up
  // against `written`.
  const IXmlDocument clone = document->CloneNode(true)->Get_OwnerDocument();
  again->LoadBinaryXML(clone->Get_BinaryXML());
  Require(again->Get_XML() == written, "Cloning and the binary form keep the tree");
}

}  // namespace
}  // namespace quib

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (quib::XmlIsInBinaryFormat(text)) return 0;
  quib::Check(text, false);
  quib::Check(text, true);
  return 0;
}
