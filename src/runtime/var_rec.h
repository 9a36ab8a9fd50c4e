// Argument arrays: the arguments of message patterns, and the arguments and results of remote
// calls.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/abi.h"
#include "runtime/bytes.h"
#include "runtime/managed.h"
#include "runtime/short_string.h"
#include "runtime/variant.h"

namespace quib {

// What a TVarRec holds. The first three and the wide character are in the record itself; for the
// others it holds a pointer.
enum class VarRecKind : uint8_t {
  kInteger = 0,
  kBoolean = 1,
  kChar = 2,
  kExtended = 3,
  kShortString = 4,
  kPointer = 5,
  kPChar = 6,
  kObject = 7,
  kClass = 8,
  kWideChar = 9,
  kPWideChar = 10,
  kManagedString = 11,
  kCurrency = 12,
  kVariant = 13,  // Points to a VariantRecord.
  kInterface = 14,
  kWideString = 15,
  kInt64 = 16,
};

struct TVarRec {
  union {
    void* pointer = nullptr;
    int32_t integer;
    uint8_t byte;  // A Boolean or a character.
  };
  VarRecKind kind = VarRecKind::kInteger;
};
QUIB_ASSERT_WIN32(sizeof(TVarRec) == 8 && offsetof(TVarRec, kind) == 4);

// A variant as another library lays it out. `value` is the memory image of a number, or the pointer
// of a managed or a wide string.
struct VariantRecord {
  VarType type;
  std::array<uint16_t, 3> reserved;
  std::array<char, 8> value;

  // Raises ConversionError for an array and for a type code that is not known.
  Variant ToVariant() const;
};
static_assert(sizeof(VariantRecord) == 16 && offsetof(VariantRecord, value) == 8);

// Each makes a record that owns a copy of the value; FinalizeVarRec frees it.
TVarRec MakeVarRec(std::string_view text);  // A managed string.
TVarRec MakeVarRec(int64_t number);
TVarRec MakeVarRec(Extended number);
TVarRec MakeVarRec(Currency sum);
TVarRec MakeShortStringVarRec(std::string_view text);
TVarRec MakePCharVarRec(std::string_view text);

template <size_t N>
TVarRec MakeVarRec(const ShortString<N>& text) {
  return MakeShortStringVarRec(text);
}

// A type whose every value fits 32 signed bits makes an integer; a wider one a 64-bit integer.
template <std::integral T>
TVarRec MakeVarRec(T value) {
  TVarRec record;
  if constexpr (std::same_as<T, bool> || std::same_as<T, char>) {
    record.kind = std::same_as<T, bool> ? VarRecKind::kBoolean : VarRecKind::kChar;
    record.byte = static_cast<uint8_t>(value);
  } else if constexpr (sizeof(T) < sizeof(int32_t) || std::same_as<T, int32_t>) {
    record.integer = value;
  } else {
    record = MakeVarRec(static_cast<int64_t>(value));
  }
  return record;
}

// Frees what the record owns. An object stays: whoever put it there frees it.
void FinalizeVarRec(TVarRec& record) noexcept;

// The text of a character, a short, zero-terminated or managed string, or a variant; nothing for
// any other kind.
std::optional<std::string> VarRecText(const TVarRec& record);

// The value of a 32-bit or a 64-bit integer; nothing for any other kind.
std::optional<int64_t> VarRecInteger(const TVarRec& record);

template <class T>
concept VarRecValue = requires(const T& value) {
  MakeVarRec(value);
};

using VarRecSpan = std::span<const TVarRec>;

// A dynamic array of records that owns what they point to.
//
//   Format("%s: %d", {name, count});
class TArrayOfConst {
 public:
  TArrayOfConst() = default;
  template <VarRecValue... Values>
  TArrayOfConst(const Values&... values) : TArrayOfConst() {
    SetManagedLength(records_, sizeof...(values));
    TVarRec* next = records_;
    ((*next++ = MakeVarRec(values)), ...);
  }

  TArrayOfConst(TArrayOfConst&& other) noexcept
      : records_(std::exchange(other.records_, nullptr)) {}
  TArrayOfConst& operator=(TArrayOfConst&& other) noexcept {
    std::swap(records_, other.records_);
    return *this;
  }
  ~TArrayOfConst();

  size_t size() const { return ManagedLength(records_); }
  bool empty() const { return records_ == nullptr; }
  // Raises RangeError for an index beyond the last record.
  const TVarRec& operator[](size_t index) const;
  operator VarRecSpan() const { return {records_, size()}; }

  // The array variable itself, for a library that fills it through the module's callbacks.
  TVarRec*& variable() { return records_; }

 private:
  TVarRec* records_ = nullptr;
};

// Finalizes each record and empties the array.
void freeArrayOfConst(TArrayOfConst& array) noexcept;

// The second half of an argument array as other libraries take it: the index of its last record.
int32_t HighIndex(VarRecSpan records);

}  // namespace quib
