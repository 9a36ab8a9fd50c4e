#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/support/support.h"
#include "xml/xml.h"

namespace quib::test {

inline constexpr const char* kTooDeep = "XmlTreeException: Elements are nested deeper than 256";

// The children of a node, described without the library's writer: "a[x=1](text:t|b)|comment:c".
std::string Outline(const TXmlNode& parent);

// "ClassName: message" of what the action throws.
std::string Fault(const std::function<void()>& action);
std::string TreeFault(std::string_view message);

std::string Repeat(std::string_view text, int times);

// Appends `depth` elements, each within the last, and answers the innermost.
IXmlNode Nest(IXmlNode parent, int depth);

}  // namespace quib::test
