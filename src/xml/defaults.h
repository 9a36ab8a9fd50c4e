// The settings of the whole library. They have no lock: change them before other threads use XML.
#pragma once

#include <cstdint>
#include <string_view>

#include "xml/name_table.h"

namespace quib {

// For new documents, and for nodes that belong to none.
inline constinit bool DefaultPreserveWhiteSpace = false;
// Whether the text of an element or a document leaves out that of its child elements.
inline constinit bool IgnoreChildText = true;
inline constinit std::string_view DefaultEncoding = "windows-1251";
inline constinit std::string_view DefaultIndentText = "\t";

// Knows UTF-8, Windows-1251 and IBM866 (or CP866), in any case. Any other name gives 0, the
// system's code page.
uint16_t DefEncodingToCodePage(std::string_view encoding);

using tEncodingToCodePage = uint16_t (*)(std::string_view encoding);
inline constinit tEncodingToCodePage EncodingToCodePage = &DefEncodingToCodePage;

// Exists between StartXml and StopXml. A document that is given this table makes one of its own
// instead, so documents need neither call.
const IXmlNameTable& DefaultNameTable();

void StartXml();
void StopXml();

}  // namespace quib
