#include "streaming/var_rec_codec.h"

#include <memory>
#include <string>

#include "foundation/errors.h"
#include "runtime/checked.h"
#include "streaming/streaming.h"

namespace quib {
namespace {

constexpr int32_t kCannotWriteVarRec = 330;
constexpr int32_t kCannotReadVarRec = 331;

void WriteBlock(TStream& stream, const TVarRec& record, size_t size) {
  Require(record.pointer != nullptr, "the argument points to its value");
  stream.WriteBuffer(record.pointer, size);
}

template <class Length>
void WriteText(TStream& stream, const TVarRec& record) {
  const std::string text = VarRecText(record).value_or("");
  stream.WriteValue<Length>(Narrow<Length>(text.size()));
  stream.WriteBytes(text);
}

template <class Length>
std::string ReadText(TStream& stream) {
  return stream.ReadBytes(stream.ReadValue<Length>());
}

}  // namespace

TVarRec MakeVarRec(TPersistent* object) {
  TVarRec record;
  record.kind = VarRecKind::kObject;
  record.pointer = object;
  return record;
}

void WriteConst(TStream& stream, const TVarRec& record) {
  stream.WriteValue<VarRecKind>(record.kind);
  switch (record.kind) {
    case VarRecKind::kInteger: return stream.WriteValue<int32_t>(record.integer);
    case VarRecKind::kBoolean:
    case VarRecKind::kChar: return stream.WriteValue<uint8_t>(record.byte);
    case VarRecKind::kExtended: return WriteBlock(stream, record, sizeof(Extended));
    case VarRecKind::kCurrency:
    case VarRecKind::kInt64: return WriteBlock(stream, record, sizeof(int64_t));
    case VarRecKind::kShortString: return WriteText<uint8_t>(stream, record);
    case VarRecKind::kPChar:
    case VarRecKind::kManagedString: return WriteText<int32_t>(stream, record);
    case VarRecKind::kObject:
      return WritePersistent(static_cast<TPersistent*>(record.pointer), nullptr, stream, "*");
    default:
      RaiseError(kCannotWriteVarRec, "Can not write such VarRec type %d",
                 {static_cast<uint8_t>(record.kind)});
  }
}

TVarRec ReadVarRec(TStream& stream) {
  const auto kind = stream.ReadValue<VarRecKind>();
  switch (kind) {
    case VarRecKind::kInteger: return MakeVarRec(stream.ReadValue<int32_t>());
    case VarRecKind::kBoolean:
    case VarRecKind::kChar: {
      TVarRec record = MakeVarRec(stream.ReadValue<char>());
      record.kind = kind;
      return record;
    }
    case VarRecKind::kExtended: return MakeVarRec(stream.ReadValue<Extended>());
    case VarRecKind::kCurrency: return MakeVarRec(stream.ReadValue<Currency>());
    case VarRecKind::kInt64: return MakeVarRec(stream.ReadValue<int64_t>());
    case VarRecKind::kShortString: return MakeShortStringVarRec(ReadText<uint8_t>(stream));
    case VarRecKind::kPChar: return MakePCharVarRec(ReadText<int32_t>(stream));
    case VarRecKind::kManagedString: return MakeVarRec(ReadText<int32_t>(stream));
    case VarRecKind::kObject: return MakeVarRec(ReadOwnedObject(stream).release());
    default:
      RaiseError(kCannotReadVarRec, "Can not read such VarRec type %d",
                 {static_cast<uint8_t>(kind)});
  }
}

void FreeVarRecArray(TArrayOfConst& array) noexcept {
  for (const TVarRec& record : VarRecSpan(array)) {
    if (record.kind != VarRecKind::kObject) continue;
    std::default_delete<TPersistent>()(static_cast<TPersistent*>(record.pointer));
  }
  freeArrayOfConst(array);
}

}  // namespace quib
