#include "streaming/value_reader.h"

#include "platform/code_page.h"
#include "runtime/checked.h"
#include "streaming/property_types.h"

namespace quib {

void ThrowInvalidPropertyValue() { throw ReadError("Invalid property value"); }

void ValueReader::CheckValue(TValueType expected) {
  if (ReadValue() != expected) ThrowInvalidPropertyValue();
}

bool ValueReader::NextIsInteger() {
  const TValueType tag = NextValue();
  return tag == vaInt8 || tag == vaInt16 || tag == vaInt32 || tag == vaInt64;
}

bool ValueReader::ReadBoolean() {
  const TValueType tag = ReadValue();
  if (tag != vaFalse && tag != vaTrue) ThrowInvalidPropertyValue();
  return tag == vaTrue;
}

int32_t ValueReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: return data_.Read<int8_t>();
    case vaInt16: return data_.Read<int16_t>();
    case vaInt32: return data_.Read<int32_t>();
    default: ThrowInvalidPropertyValue();
  }
}

int64_t ValueReader::ReadInt64() {
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  return data_.Read<int64_t>();
}

long double ValueReader::ReadFloat() {
  if (NextIsInteger()) return static_cast<long double>(ReadInt64());
  CheckValue(vaExtended);
  return data_.Read<Extended>().Value();
}

char ValueReader::ReadChar() {
  CheckValue(vaString);
  const std::string_view text = data_.ReadName();
  if (text.size() != 1) ThrowInvalidPropertyValue();
  return text.front();
}

std::string_view ValueReader::ReadCounted(size_t unit_size) {
  const auto count = data_.Read<int32_t>();
  if (count < 0) ThrowStreamReadError();
  return data_.ReadBytes(CheckedMul(unit_size, count));
}

std::string ValueReader::ReadString() {
  const TValueType tag = NextValue();
  if (tag == vaWString || tag == vaUTF8String) return platform::FromUtf16(ReadWideString());
  switch (ReadValue()) {
    case vaString: return ReadName();
    case vaLString: return std::string(ReadCounted());
    default: ThrowInvalidPropertyValue();
  }
}

std::u16string ValueReader::ReadWideString() {
  const TValueType tag = NextValue();
  if (tag != vaWString && tag != vaUTF8String) return platform::ToUtf16(ReadString());
  if (ReadValue() == vaUTF8String) return platform::ToUtf16(ReadCounted(), platform::kUtf8CodePage);

  std::u16string text;
  for (ByteReader units(ReadCounted(sizeof(char16_t))); !units.AtEnd();) {
    text += units.Read<char16_t>();
  }
  return text;
}

std::string ValueReader::ReadBinary() {
  CheckValue(vaBinary);
  return std::string(ReadCounted());
}

std::string ValueReader::ReadIdent() {
  const TValueType tag = ReadValue();
  for (const Keyword& keyword : kKeywords) {
    if (keyword.tag == tag) return std::string(keyword.ident);
  }
  if (tag != vaIdent) ThrowInvalidPropertyValue();
  return ReadName();
}

uint32_t ValueReader::ReadSet(const TypeInfo& type) {
  CheckValue(vaSet);
  uint32_t bits = 0;
  for (std::string name = ReadName(); !name.empty(); name = ReadName()) {
    const std::optional<int32_t> ordinal = type.FindValue(name);
    if (!ordinal || *ordinal >= kMaxSetElements) ThrowInvalidPropertyValue();
    bits |= 1U << *ordinal;
  }
  return bits;
}

Variant ValueReader::ReadVariant() {
  const TValueType tag = NextValue();
  if (tag == vaString || tag == vaLString) return ReadString();
  if (tag == vaWString || tag == vaUTF8String) return ReadWideString();
  switch (ReadValue()) {
    case vaNil: return {};
    case vaNull: return Variant::Null{};
    case vaInt8: {
      // Peers expect a byte, but a byte has no sign.
      const auto number = data_.Read<int8_t>();
      return number < 0 ? Variant(int16_t{number}) : Variant(Narrow<uint8_t>(number));
    }
    case vaInt16: return data_.Read<int16_t>();
    case vaInt32: return data_.Read<int32_t>();
    case vaSingle: return data_.Read<float>();
    case vaExtended: return NarrowFloat<double>(data_.Read<Extended>().Value());
    case vaCurrency: return data_.Read<Currency>();
    case vaDate: return data_.Read<TDateTime>();
    case vaFalse: return false;
    case vaTrue: return true;
    default: ThrowStreamReadError();
  }
}

void ValueReader::SkipPayload(TValueType tag) {
  switch (tag) {
    case vaInt8: data_.Skip(sizeof(int8_t)); break;
    case vaInt16: data_.Skip(sizeof(int16_t)); break;
    case vaInt32:
    case vaSingle: data_.Skip(sizeof(int32_t)); break;
    case vaInt64:
    case vaCurrency:
    case vaDate: data_.Skip(sizeof(int64_t)); break;
    case vaExtended: data_.Skip(sizeof(Extended)); break;
    case vaString:
    case vaIdent: data_.ReadName(); break;
    case vaBinary:
    case vaLString:
    case vaUTF8String: ReadCounted(); break;
    case vaWString: ReadCounted(sizeof(char16_t)); break;
    case vaSet:
      while (!data_.ReadName().empty()) {
      }
      break;
    default: break;
  }
}

}  // namespace quib
