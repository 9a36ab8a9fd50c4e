#include "runtime/var_rec.h"

#include <cstring>

#include "platform/shared_memory.h"
#include "runtime/checked.h"
#include "runtime/ref.h"

namespace quib {
namespace {

TVarRec PointerRecord(VarRecKind kind, void* pointer) {
  TVarRec record;
  record.kind = kind;
  record.pointer = pointer;
  return record;
}

TVarRec BlockRecord(VarRecKind kind, const void* bytes, size_t size) {
  void* block = nullptr;
  ReallocMem(block, size);
  std::memcpy(block, bytes, size);
  return PointerRecord(kind, block);
}

template <class T>
T Load(const void* image) {
  T value;
  std::memcpy(&value, image, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
  return value;
}

void ReleaseString(void* string) {
  auto* text = static_cast<char*>(string);
  ReleaseManaged(text);
}

void Clear(const VariantRecord& variant) {
  if (variant.type == VarType::kString) ReleaseString(Load<char*>(&variant.value));
  if (variant.type == VarType::kWideString) {
    platform::FreeWideString(Load<char16_t*>(&variant.value));
  }
}

}  // namespace

Variant VariantRecord::ToVariant() const {
  switch (type) {
    case VarType::kEmpty: return {};
    case VarType::kNull: return Variant::Null{};
    case VarType::kInt8: return Load<int8_t>(&value);
    case VarType::kInt16: return Load<int16_t>(&value);
    case VarType::kInt32: return Load<int32_t>(&value);
    case VarType::kInt64: return Load<int64_t>(&value);
    case VarType::kUInt8: return Load<uint8_t>(&value);
    case VarType::kUInt16: return Load<uint16_t>(&value);
    case VarType::kUInt32: return Load<uint32_t>(&value);
    case VarType::kSingle: return Load<float>(&value);
    case VarType::kDouble: return Load<double>(&value);
    case VarType::kCurrency: return Load<Currency>(&value);
    case VarType::kDate: return Load<TDateTime>(&value);
    case VarType::kBoolean: return Load<uint16_t>(&value) != 0;
    case VarType::kString: return ViewManagedString(Load<char*>(&value));
    case VarType::kWideString:
      return std::u16string(platform::ViewWideString(Load<char16_t*>(&value)));
    case VarType::kByteArray: break;
  }
  throw ConversionError("A variant of type " + std::to_string(static_cast<int>(type)) +
                        " cannot be read");
}

TVarRec MakeVarRec(std::string_view text) {
  return PointerRecord(VarRecKind::kManagedString, NewManagedString(text));
}

TVarRec MakeVarRec(int64_t number) {
  return BlockRecord(VarRecKind::kInt64, &number, sizeof number);
}

TVarRec MakeVarRec(Extended number) {
  return BlockRecord(VarRecKind::kExtended, &number, sizeof number);
}

TVarRec MakeVarRec(Currency sum) { return BlockRecord(VarRecKind::kCurrency, &sum, sizeof sum); }

TVarRec MakeShortStringVarRec(std::string_view text) {
  const ShortString<> cut(text);
  return BlockRecord(VarRecKind::kShortString, &cut, 1 + cut.view().size());
}

TVarRec MakePCharVarRec(std::string_view text) {
  return BlockRecord(VarRecKind::kPChar, std::string(text).c_str(), text.size() + 1);
}

void FinalizeVarRec(TVarRec& record) noexcept {
  switch (record.kind) {
    case VarRecKind::kVariant:
      if (record.pointer != nullptr) Clear(Load<VariantRecord>(record.pointer));
      [[fallthrough]];
    case VarRecKind::kExtended:
    case VarRecKind::kShortString:
    case VarRecKind::kPChar:
    case VarRecKind::kPWideChar:
    case VarRecKind::kCurrency:
    case VarRecKind::kInt64:
      ReallocMem(record.pointer, 0);
      record.kind = VarRecKind::kInteger;
      break;
    case VarRecKind::kManagedString: ReleaseString(std::exchange(record.pointer, nullptr)); break;
    case VarRecKind::kInterface:
      if (record.pointer == nullptr) break;
      DropReference(static_cast<IUnknown*>(std::exchange(record.pointer, nullptr)));
      break;
    case VarRecKind::kWideString:
      platform::FreeWideString(static_cast<char16_t*>(std::exchange(record.pointer, nullptr)));
      break;
    default: break;
  }
}

std::optional<std::string> VarRecText(const TVarRec& record) {
  const bool null = record.pointer == nullptr;
  switch (record.kind) {
    case VarRecKind::kChar: return std::string(1, static_cast<char>(record.byte));
    case VarRecKind::kShortString:
      return std::string(null ? "" : ViewShortString(static_cast<const uint8_t*>(record.pointer)));
    case VarRecKind::kPChar: return null ? "" : static_cast<const char*>(record.pointer);
    case VarRecKind::kManagedString:
      return std::string(ViewManagedString(static_cast<const char*>(record.pointer)));
    case VarRecKind::kVariant:
      return null ? "" : Load<VariantRecord>(record.pointer).ToVariant().ToText();
    default: return std::nullopt;
  }
}

std::optional<int64_t> VarRecInteger(const TVarRec& record) {
  if (record.kind == VarRecKind::kInteger) return record.integer;
  if (record.kind == VarRecKind::kInt64 && record.pointer != nullptr) {
    return Load<int64_t>(record.pointer);
  }
  return std::nullopt;
}

TArrayOfConst::~TArrayOfConst() { freeArrayOfConst(*this); }

const TVarRec& TArrayOfConst::operator[](size_t index) const {
  if (index >= size()) ThrowRangeError();
  return records_[index];
}

void freeArrayOfConst(TArrayOfConst& array) noexcept {
  for (TVarRec& record : std::span(array.variable(), array.size())) FinalizeVarRec(record);
  ReleaseManaged(array.variable());
}

int32_t HighIndex(VarRecSpan records) { return Narrow<int32_t>(records.size()) - 1; }

}  // namespace quib
