#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/variant.h"
#include "streaming/stream_format.h"
#include "streaming/type_info.h"

namespace quib {

// Collects the tagged values of a data stream.
class ValueWriter {
 public:
  // The markup variant, meant for conversion into XML; it cannot be read back.
  bool ForXML = false;

  const std::string& Data() const { return data_; }

  void WriteValue(TValueType tag) { AppendValue<TValueType>(data_, tag); }
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }

  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  // In the smallest form that holds it.
  void WriteInteger(int64_t value);
  void WriteFloat(long double value) { Write(vaExtended, Extended::From(value)); }
  void WriteChar(char value);
  void WriteString(std::string_view text);
  void WriteWideString(std::u16string_view text);
  void WriteStringAsBinary(std::string_view bytes);
  // These are WriteString, except in the markup variant: there a text is wide and bytes are binary.
  void WriteText(std::string_view text);
  void WriteBinaryString(std::string_view bytes);

  void WriteIdent(std::string_view ident);
  // The names of the elements in `bits`.
  void WriteSet(const TypeInfo& type, uint32_t bits);
  // Raises WriteError for a variant that has no form, before it writes anything.
  void WriteVariant(const Variant& value);

  // These have no tag.
  void WriteName(std::string_view name);
  void WriteBytes(std::string_view bytes) { data_ += bytes; }

 private:
  template <WireValue T>
  void Write(TValueType tag, const T& payload) {
    WriteValue(tag);
    AppendValue<T>(data_, payload);
  }

  std::string data_;
};

// The length byte and the text. Raises AssertionError for more than 255 bytes.
std::string EncodeName(std::string_view name);

}  // namespace quib
