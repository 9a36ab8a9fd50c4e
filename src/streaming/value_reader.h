#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/variant.h"
#include "streaming/stream_format.h"
#include "streaming/stream_input.h"
#include "streaming/type_info.h"

namespace quib {

// Reads the tagged values of a data stream. A value of another kind than the one asked for, and
// one that is cut short, raise ReadError.
class ValueReader {
 public:
  // The stream must outlive the reader.
  explicit ValueReader(TStream& data) : data_(data) {}

  TValueType NextValue() { return static_cast<TValueType>(data_.PeekByte()); }
  TValueType ReadValue() { return data_.Read<TValueType>(); }
  void CheckValue(TValueType expected);
  // Of any width.
  bool NextIsInteger();

  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }

  bool ReadBoolean();
  int32_t ReadInteger();
  int64_t ReadInt64();
  // Takes an integer too.
  long double ReadFloat();
  char ReadChar();
  // Both take any kind of string, through the system's code page where they have to.
  std::string ReadString();
  std::u16string ReadWideString();
  std::string ReadBinary();

  std::string ReadIdent();
  // Answers the bits of the named elements.
  uint32_t ReadSet(const TypeInfo& type);
  Variant ReadVariant();

  // A name without a tag.
  std::string ReadName() { return std::string(data_.ReadName()); }

 protected:
  // Passes over what follows the tag of a value that holds no other values.
  void SkipPayload(TValueType tag);

  StreamInput data_;

 private:
  // An Int32 count, and that many units.
  std::string_view ReadCounted(size_t unit_size = 1);
};

// Raises ReadError "Invalid property value".
[[noreturn]] void ThrowInvalidPropertyValue();

}  // namespace quib
