// The ways in which a call to a simulated server can go wrong.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "sim/tramex/control.h"

namespace quib::sim {

// Stands between one call and its server. A test may write one of its own, for instance to do
// something in the middle of an exchange.
struct Fault {
  std::string name;  // For the messages of a table-driven test.
  // The request takes effect if this calls `serve`.
  std::function<tramex::Reply(const tramex::Call& call, const tramex::Handler& serve)> intercept;

  // The request takes no effect.
  static Fault CallFails(tramex::Failure failure = tramex::Failure::OfServer(500, "Server fault"));
  static Fault KernelRaises(std::string message = "Kernel fault");
  static Fault DropsBefore();
  // The call succeeds with these results, or with these bytes as its one result.
  static Fault AnswersWith(tramex::Values results);
  static Fault AnswersBytes(std::string bytes);

  // The request takes effect. After the first the call fails; after the second it succeeds.
  static Fault DropsAfter();
  static Fault DropsOnceAnswered();
  // The last result, if it is a text, keeps `size` bytes (by default half); any other is lost.
  static Fault CutShort(std::optional<size_t> size = std::nullopt);
  static Fault EmptyAnswer();
  static Fault NoResults();
};

}  // namespace quib::sim
