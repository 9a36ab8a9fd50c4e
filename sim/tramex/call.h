// A remote call and its outcome, as the simulated servers see them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/var_rec.h"
#include "runtime/variant.h"
#include "wbx/tramex_contract.h"

namespace quib::sim::tramex {

// An argument or a result: its content, and the kind of record in which it travels.
struct Value {
  VarRecKind kind = VarRecKind::kInteger;
  Variant content;

  static Value Integer(int32_t number) { return {VarRecKind::kInteger, number}; }
  static Value Int64(int64_t number) { return {VarRecKind::kInt64, number}; }
  static Value Flag(bool flag) { return {VarRecKind::kBoolean, flag}; }
  static Value Char(char c) { return {VarRecKind::kChar, std::string(1, c)}; }
  static Value ShortText(std::string text) { return {VarRecKind::kShortString, std::move(text)}; }
  static Value PChar(std::string text) { return {VarRecKind::kPChar, std::move(text)}; }
  static Value Text(std::string text) { return {VarRecKind::kManagedString, std::move(text)}; }
  static Value Boxed(Variant variant) { return {VarRecKind::kVariant, std::move(variant)}; }

  // Null unless the content is 8-bit text.
  const std::string* text() const { return content.Get<std::string>(); }

  friend bool operator==(const Value&, const Value&) = default;
};

using Values = std::vector<Value>;

struct Call {
  std::string server;
  std::string function;
  Values arguments;
  uint32_t timeout_ms = 0;
  uint32_t thread = 0;      // The caller's; the server runs on it too.
  uint64_t connection = 0;  // Never the same for two connections; 0 when none could be made.
};

// The kernel's own codes.
inline constexpr int32_t kServerNotFoundCode = 204;
inline constexpr int32_t kConnectionLostCode = 209;

struct Failure {
  std::vector<int32_t> codes;  // As they will stand on the caller's code stack, the latest first.
  std::string text;
  std::string parameter;  // The bytes for ReadParamObjMem; empty for no parameter object.

  static Failure ConnectionLost() { return {{kConnectionLostCode}, "Connection lost"}; }
  // An error of the server itself, behind the kernel's two codes.
  static Failure OfServer(int32_t code, std::string text, std::string parameter = {}) {
    return {{kKernelExceptionCode, kKernelServerErrorCode, code},
            std::move(text),
            std::move(parameter)};
  }
};

struct Reply {
  Values results;
  std::optional<Failure> failure;  // Then the call answers false, and has no results.
  bool raises = false;             // The kernel raises the failure's text instead.
  bool drops_connection = false;   // Before the call returns, whether it fails or not.
};

}  // namespace quib::sim::tramex
