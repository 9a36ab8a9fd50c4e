// The binary form of a document: names are stored once, and values keep their types.
//
//   form       signature, options (4 bytes), name table, the document's body
//   name table count, the names by ID; bucket count; count of the buckets in use, and for each of
//              them its index, a count, and that many IDs of 4 bytes
//   body       count, and a name ID and a value for each attribute; count, and the children
//   child      its type (1 byte), and then for
//                an element: name ID, held value, body       a text: value
//                an instruction: name ID, text, body         a CDATA section or a comment: text
//   value      its VarType; then a number's memory image, or a count and the characters or bytes
//
// Counts, IDs and type codes are compact integers: one byte below 128; two bytes, the high one
// first and with 128 added, up to kLargestTwoByteInteger; else kLongIntegerMark and 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/node.h"

namespace quib {

inline constexpr std::string_view BinXmlSignature = "< binary-xml >";

// Names and the texts of nodes are stored as UTF-16; values keep their own width.
inline constexpr uint32_t BINXML_USE_WIDE_CHARS = 1;
// Has no effect.
inline constexpr uint32_t BINXML_COMPRESSED = 2;

inline constexpr uint8_t kTwoByteIntegerMark = 0x80;
inline constexpr int32_t kLargestTwoByteInteger = 0x7EFF;
inline constexpr uint8_t kLongIntegerMark = 0xFF;

inline bool XmlIsInBinaryFormat(std::string_view data) { return data.starts_with(BinXmlSignature); }

// Raises XmlTreeException for a document within the tree, for an element, instruction or
// attribute without a name, or for too deep a tree; RangeError for a name ID that no table gave
// out. The form is made whole before it is answered, so a raise leaves nothing half written.
std::string WriteBinaryXml(const TXmlNode& document, uint32_t options);

// Fills an empty document that has a new name table. The signature is skipped, not compared.
// Damaged input raises XmlTreeException or RangeError.
void ReadBinaryXml(std::string_view bytes, TXmlNode& document);

}  // namespace quib
