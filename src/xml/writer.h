// Trees to XML text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "xml/node.h"

namespace quib {

// What it leaves in `body` is written as the element's content, without escaping.
using TGetBodyCallback = std::function<void(const IXmlElement& element, std::string& body)>;

// Unless white space is preserved, each element begins on a new line, indented by its depth below
// `node`. Raises XmlTreeException for elements nested deeper than kMaxXmlDepth.
//
// `get_body` supplies the content of each empty element named `tag_to_write_in`. Where an element
// of that name has exactly one child, the elements named like that child are asked in its place.
// When indenting, it is also called for such elements that have content, and its text is dropped.
std::string WriteXmlText(const TXmlNode& node, const TGetBodyCallback& get_body = {},
                         std::string_view tag_to_write_in = {});

// Replaces & " < > and the codes below 32 by references; CR and LF only with `decode_crlf`.
std::string TextToXML(std::string_view text, bool decode_crlf);

// One CDATA section, or several where the text holds "]]>".
std::string GenCDATAXML(std::string_view text);

}  // namespace quib
