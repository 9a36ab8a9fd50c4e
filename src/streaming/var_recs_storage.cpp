#include "streaming/var_recs_storage.h"

#include "foundation/error_context.h"
#include "runtime/memory_stream.h"
#include "streaming/filer.h"
#include "streaming/var_rec_codec.h"

namespace quib {
namespace {

void WriteArguments(TStream& stream, VarRecSpan arguments) {
  stream.WriteValue<int32_t>(Narrow<int32_t>(arguments.size()));
  for (const TVarRec& argument : arguments) WriteConst(stream, argument);
}

}  // namespace

std::unique_ptr<tVarRecsStorage> tVarRecsStorage::CreateForClient(std::string_view mes,
                                                                  VarRecSpan params,
                                                                  const Subtypes* subtypes) {
  auto storage = std::make_unique<tVarRecsStorage>();
  storage->Mes = mes;
  storage->ExcMessage = ExceptObjectMessage();

  TMemoryStream encoded;
  WriteArguments(encoded, params);
  if (subtypes != nullptr) encoded.WriteValue<Subtypes>(*subtypes);
  storage->encoded_ = encoded.View();
  return storage;
}

tVarRecsStorage::~tVarRecsStorage() { FreeVarRecArray(arguments_); }

void tVarRecsStorage::ReadData(TStream& stream) {
  encoded_.reset();
  FreeVarRecArray(arguments_);
  const auto count = stream.ReadValue<int32_t>();
  if (count < 0 || count > stream.Remaining()) ThrowStreamReadError();

  SetManagedLength(arguments_.variable(), Narrow<size_t>(count));
  for (TVarRec& argument : std::span(arguments_.variable(), arguments_.size())) {
    argument = ReadVarRec(stream);
  }
  stream.Read(subtypes_.data(), subtypes_.size());
  stream.Read(&log_level_, sizeof log_level_);
}

void tVarRecsStorage::WriteData(TStream& stream) const {
  if (encoded_) return stream.WriteBytes(*encoded_);
  WriteArguments(stream, arguments_);
  stream.WriteValue<Subtypes>(subtypes_);
  stream.WriteValue<uint8_t>(log_level_);
}

void tVarRecsStorage::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "VarArray", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
}

}  // namespace quib
