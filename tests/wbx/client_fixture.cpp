#include "tests/wbx/client_fixture.h"

#include "foundation/error_context.h"
#include "foundation/faults32.h"
#include "foundation/tasks.h"
#include "sim/faults32/control.h"
#include "sim/tasker32/control.h"
#include "streaming/streaming.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/kernel_binding.h"

namespace quib::test {
namespace {

std::string Show(const Value& value) {
  switch (value.kind) {
    case VarRecKind::kInteger: return value.content.ToText();
    case VarRecKind::kShortString: return "'" + *value.text() + "'";
    case VarRecKind::kManagedString: return ToHex(*value.text());
    default: return "?";
  }
}

}  // namespace

ClientTest::ClientTest() {
  StartErrors();
  StartStreaming();
  StartTasks();
  StartTramex();
  StartWBX();
  // A report that raises leaves this code ignored for the rest of the process.
  faults32::ClearErrorSpecials(3813);
  faults32::ClearErrorSpecials(3814);
  sim::faults32::StartRecording();
}

ClientTest::~ClientTest() {
  sim::tasker32::WaitUntilIdle();
  sim::faults32::StopRecording();
  sim::faults32::LoseRaiseMarks(false);
  StopWBX();
  StopStreaming();
}

std::vector<std::string> ClientTest::Reported(int32_t code) {
  std::vector<std::string> texts;
  for (const sim::faults32::Report& report : sim::faults32::StopRecording()) {
    if (report.info.Code == code) texts.push_back(report.text);
  }
  sim::faults32::StartRecording();
  return texts;
}

ScriptedServer::ScriptedServer(std::string name)
    : listener_(std::move(name), [this](const sim::tramex::Call& call) { return Serve(call); }) {}

void ScriptedServer::WillOpenAt(int32_t level) {
  WillReturn({Value::Integer(CServId), Value::Integer(level), Value::Integer(14)});
  WillAnswer("00");
}

void ScriptedServer::Open(tWBXParams& params, int32_t level) {
  WillOpenAt(level);
  WBXInit(kServer, params);
  TakeCalls();
}

Reply ScriptedServer::Serve(const sim::tramex::Call& call) {
  std::string arguments;
  for (const Value& value : call.arguments) {
    arguments += (arguments.empty() ? "" : ", ") + Show(value);
  }
  calls_.push_back(call.function + "(" + arguments + ")");
  if (replies_.empty()) {
    ADD_FAILURE() << "No reply for " << calls_.back();
    return {};
  }
  Reply reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

std::string Command(std::string_view listing) {
  return "WBXAnyOperation(" + ToHex(Hex(listing)) + ", 'till')";
}

std::string Zeros(size_t count) { return " " + ToHex(std::string(count, '\0')) + " "; }

}  // namespace quib::test
