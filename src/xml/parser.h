#pragma once

#include <string_view>

#include "xml/node.h"

namespace quib {

// Appends the nodes of an XML text to `parent`. Bytes are kept as they are, whatever encoding the
// text declares, and blank text is dropped unless `preserve_white_space`. An end tag that closes
// nothing ends the text.
//
// Raises XmlTreeException at the first fault; the nodes made before it stay.
void ParseXML(std::string_view text, TXmlNode& parent, bool preserve_white_space);

}  // namespace quib
