/*
 * Builds the ready-made faults from two patterns. One answers in the server's place, so the
 * request never reaches the handler; the other lets the handler serve the call and then alters its
 * reply. Each fault holds its own copy of what it needs, so it can be kept until its call comes.
 */
#include "sim/remote/fault.h"

#include <utility>

namespace quib::sim {
namespace {

using tramex::Call;
using tramex::Handler;
using tramex::Reply;

Fault Instead(std::string name, Reply reply) {
  return {std::move(name),
          [reply = std::move(reply)](const Call&, const Handler&) { return reply; }};
}

Fault Afterwards(std::string name, std::function<void(Reply&)> spoil) {
  return {std::move(name), [spoil = std::move(spoil)](const Call& call, const Handler& serve) {
            Reply reply = serve(call);
            spoil(reply);
            return reply;
          }};
}

Reply ConnectionLost() {
  return {.failure = tramex::Failure::ConnectionLost(), .drops_connection = true};
}

}  // namespace

Fault Fault::CallFails(tramex::Failure failure) {
  return Instead("the call fails", {.failure = std::move(failure)});
}

Fault Fault::KernelRaises(std::string message) {
  return Instead("the kernel raises",
                 {.failure = tramex::Failure{.text = std::move(message)}, .raises = true});
}

Fault Fault::DropsBefore() {
  return Instead("the connection drops before the request", ConnectionLost());
}

Fault Fault::AnswersWith(tramex::Values results) {
  return Instead("another answer", {.results = std::move(results)});
}

Fault Fault::AnswersBytes(std::string bytes) {
  return AnswersWith({tramex::Value::Text(std::move(bytes))});
}

// Replaces the whole reply, so the handler's results are lost although its work stands.
Fault Fault::DropsAfter() {
  return Afterwards("the connection drops before the answer",
                    [](Reply& reply) { reply = ConnectionLost(); });
}

Fault Fault::DropsOnceAnswered() {
  return Afterwards("the connection drops after the answer",
                    [](Reply& reply) { reply.drops_connection = true; });
}

// By default a text of 5 bytes keeps 5 / 2 = 2; a size beyond the text leaves it whole.
Fault Fault::CutShort(std::optional<size_t> size) {
  return Afterwards("the answer is cut short", [size](Reply& reply) {
    // A reply may have no results, and back() needs one.
    if (reply.results.empty()) return;
    tramex::Value& last = reply.results.back();
    if (const std::string* text = last.text()) {
      // substr makes a new string before the assignment replaces the content that `text` points
      // into.
      last.content = text->substr(0, size.value_or(text->size() / 2));
    } else {
      reply.results.pop_back();
    }
  });
}

// Borrows the function of CutShort(0) to give it a name of its own.
Fault Fault::EmptyAnswer() { return {"the answer is empty", CutShort(0).intercept}; }

Fault Fault::NoResults() {
  return Afterwards("there are no results", [](Reply& reply) { reply.results.clear(); });
}

}  // namespace quib::sim
