#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/stream.h"
#include "runtime/var_rec.h"
#include "streaming/streamable.h"

namespace quib {

// The usual parameter object of an error: its text, and the arguments of that text, so that the
// other side can word the message anew.
class tVarRecsStorage : public tAutoCreatePersistent {
 public:
  QUIB_STREAMABLE(tVarRecsStorage, tAutoCreatePersistent, QUIB_FIELD(Mes), QUIB_FIELD(ExcMessage))

  using Subtypes = std::array<uint8_t, 7>;

  // Encodes the arguments at once, so they need not outlive the call. Called in a handler, it also
  // keeps the message of the exception being handled.
  static std::unique_ptr<tVarRecsStorage> CreateForClient(std::string_view mes, VarRecSpan params,
                                                          const Subtypes* subtypes = nullptr);
  ~tVarRecsStorage() override;

  std::string Mes;
  std::string ExcMessage;

  // These three are filled by reading only.
  VarRecSpan Arguments() const { return arguments_; }
  const Subtypes& ParamSubtypes() const { return subtypes_; }
  uint8_t LogLevel() const { return log_level_; }

  // The binary property "VarArray": the count, the arguments and, optionally, the subtypes and the
  // log level.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;
  void DefineProperties(TFiler& filer) override;

 private:
  std::optional<std::string> encoded_;  // The whole of "VarArray", from CreateForClient.
  TArrayOfConst arguments_;
  Subtypes subtypes_{};
  uint8_t log_level_ = 0;
};

}  // namespace quib
