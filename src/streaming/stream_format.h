// The object stream format, which peer modules share and which is fixed to the byte.
//
// An object is two streams. The STRUCTURE holds the root's class name and then the property names,
// each as a length byte and its text; a list of names ends with a zero and its nesting level. The
// DATA holds one tagged value for each name. The items of a collection share one list of names,
// and a plain sub-object has no entry of its own: its names carry its path, as in "Font.Size".
//
// The one-stream form is the structure's size as an Int32, the structure, and the data. In the
// classic form the names stand in the data, before their values, and a list ends with vaNull.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

// The first byte of every value.
enum TValueType : uint8_t {
  vaNull = 0,  // Also ends a list.
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,  // Length byte, text.
  vaIdent = 7,   // Length byte, text.
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,   // Int32 count, bytes.
  vaSet = 11,      // Names, up to an empty one.
  vaLString = 12,  // Int32 count, bytes.
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,  // Int32 count, UTF-16 units.
  vaInt64 = 19,
  vaUTF8String = 20,  // Int32 count, bytes. Read, but never written.
};

// The identifiers that are written as a bare tag.
struct Keyword {
  std::string_view ident;
  TValueType tag;
};
inline constexpr Keyword kKeywords[] = {
    {"False", vaFalse}, {"True", vaTrue}, {"Null", vaNull}, {"nil", vaNil}};

inline constexpr size_t kMaxNameLength = 255;
inline constexpr char kPathSeparator = '.';

// A component's block: the signature (for a root only), an optional prefix, its class name and its
// name, its values, the blocks of its children, and vaNull.
inline constexpr std::string_view kComponentSignature = "TPF0";
inline constexpr uint8_t kPrefixMark = 0xF0;
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };
// How a component reference names the root.
inline constexpr std::string_view kRootReference = "Owner";

// Passes over the names and the deeper lists of a structure, up to and including the list end of
// `level`.
template <class Bytes>
void SkipPastListEnd(Bytes& structure, uint8_t level) {
  while (true) {
    const auto length = structure.template Read<uint8_t>();
    structure.Skip(length);
    if (length == 0 && structure.template Read<uint8_t>() == level) return;
  }
}

}  // namespace quib
