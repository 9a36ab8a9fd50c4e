#include "streaming/value_writer.h"

#include <utility>

#include "platform/code_page.h"
#include "runtime/checked.h"
#include "runtime/stream.h"
#include "runtime/text.h"

namespace quib {

std::string EncodeName(std::string_view name) {
  Require(name.size() <= kMaxNameLength, "a name has at most 255 bytes");
  return static_cast<char>(name.size()) + std::string(name);
}

void ValueWriter::WriteName(std::string_view name) { data_ += EncodeName(name); }

void ValueWriter::WriteInteger(int64_t value) {
  if (std::in_range<int8_t>(value)) return Write(vaInt8, Narrow<int8_t>(value));
  if (std::in_range<int16_t>(value)) return Write(vaInt16, Narrow<int16_t>(value));
  if (std::in_range<int32_t>(value)) return Write(vaInt32, Narrow<int32_t>(value));
  Write(vaInt64, value);
}

void ValueWriter::WriteChar(char value) { WriteString({&value, 1}); }

void ValueWriter::WriteString(std::string_view text) {
  if (text.size() <= kMaxNameLength) {
    Write(vaString, Narrow<uint8_t>(text.size()));
  } else {
    Write(vaLString, Narrow<int32_t>(text.size()));
  }
  WriteBytes(text);
}

void ValueWriter::WriteWideString(std::u16string_view text) {
  Write(vaWString, Narrow<int32_t>(text.size()));
  for (const char16_t unit : text) AppendValue<char16_t>(data_, unit);
}

void ValueWriter::WriteStringAsBinary(std::string_view bytes) {
  Write(vaBinary, Narrow<int32_t>(bytes.size()));
  WriteBytes(bytes);
}

void ValueWriter::WriteText(std::string_view text) {
  ForXML ? WriteWideString(platform::ToUtf16(text)) : WriteString(text);
}

void ValueWriter::WriteBinaryString(std::string_view bytes) {
  ForXML ? WriteStringAsBinary(bytes) : WriteString(bytes);
}

void ValueWriter::WriteIdent(std::string_view ident) {
  for (const Keyword& keyword : kKeywords) {
    if (SameText(keyword.ident, ident)) return WriteValue(keyword.tag);
  }
  WriteValue(vaIdent);
  WriteName(ident);
}

void ValueWriter::WriteSet(const TypeInfo& type, uint32_t bits) {
  WriteValue(vaSet);
  for (int32_t ordinal = 0; ordinal < kMaxSetElements && type.HasValue(ordinal); ++ordinal) {
    if ((bits >> ordinal & 1) != 0) WriteName(type.value_names[Narrow<size_t>(ordinal)]);
  }
  WriteName("");
}

void ValueWriter::WriteVariant(const Variant& value) {
  value.Visit(Overloaded{
      [&](Variant::Empty) { WriteValue(vaNil); },
      [&](Variant::Null) { WriteValue(vaNull); },
      [&](uint8_t number) { WriteInteger(number); },
      [&](int16_t number) { WriteInteger(number); },
      [&](int32_t number) { WriteInteger(number); },
      [&](float real) { Write(vaSingle, real); },
      [&](double real) { WriteFloat(real); },
      [&](Currency sum) { Write(vaCurrency, sum); },
      [&](TDateTime date) { Write(vaDate, date); },
      [&](bool flag) { WriteBoolean(flag); },
      [&](const std::u16string& text) { WriteWideString(text); },
      [&](const Variant::ByteArray&) { ThrowStreamWriteError(); },
      // Peers read no other integer type into a variant, so those travel as their digits.
      [&](const auto&) { WriteText(value.ToText()); },
  });
}

}  // namespace quib
