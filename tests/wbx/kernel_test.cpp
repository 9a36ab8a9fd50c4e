/*
 * Drives the remote-call layer against a simulated kernel and checks what passes between the two:
 * names, arguments, results, failures, connection events and marshalled objects. A test that needs
 * a reply scripts it in server_ first, then makes the call, then looks at the result, the
 * exception or the simulators' recordings. Events arrive in the kernel's own time, so tests wait
 * for them before they look at what a handler did.
 */
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/system.h"
#include "sim/faults32/control.h"
#include "sim/tasker32/control.h"
#include "sim/tramex/objects.h"
#include "streaming/error_params.h"
#include "streaming/var_recs_storage.h"
#include "tests/wbx/client_fixture.h"
#include "wbx/kernel_binding.h"
#include "wbx/kernel_objects.h"
#include "wbx/remote_call.h"
#include "wbx/tramex.h"
#include "wbx/transport.h"

namespace quib::test {
namespace {

using sim::tasker32::RunOnTrustedThread;
using sim::tramex::Failure;
using testing::ElementsAre;

// Runs `work` on this thread, which is not trusted, and then on one that is.
void OnBothKindsOfThread(const std::function<void()>& work) {
  work();
  RunOnTrustedThread(work);
}

// Moves the failure out of the handler so that a test can examine it afterwards, and raises
// logic_error when the call succeeds, so that a missing failure cannot pass unseen. An exception
// of another type goes straight through.
eRPCRunCdeclException FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (eRPCRunCdeclException& failure) {
    return std::move(failure);
  }
  throw std::logic_error("The call did not fail");
}

class Kernel : public ClientTest {
 protected:
  // The raising form: a failure leaves it as eRPCRunCdeclException, where RPCExecVarRec returns
  // false. The reply must be scripted beforehand.
  static tVarRecDinamicArray Call() { return RPCExecWArgsVarRecE(kServer, "Mine", {}, 1); }

  ScriptedServer server_;
};

TEST_F(Kernel, OnlyACallFromAHostThreadGoesThroughATask) {
  // The longest names allowed, since the next test has 32 characters refused. Finding both whole
  // in the task's comment also shows that nothing is cut on the way.
  const std::string server(31, 's');
  const std::string function(31, 'f');
  sim::tasker32::StartRecording();
  sim::tramex::StartRecording();
  OnBothKindsOfThread([&] {
    tVarRecDinamicArray results;
    EXPECT_FALSE(RPCExecVarRec(server, function, {7, "text"}, results, 250));
  });

  const auto tasks = sim::tasker32::StopRecording();
  // Two calls but one task: the call from the trusted thread goes to the kernel directly. The
  // untrusted thread ran first, so calls[0] is the one that moved to another thread.
  ASSERT_EQ(tasks.size(), 1U);
  EXPECT_EQ(tasks[0].comment,
            "RPC call " + function + " in " + server + " from independent thread");
  const auto calls = sim::tramex::StopRecording();
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_NE(calls[0].thread, platform::CurrentThreadId());
  for (const auto& call : calls) EXPECT_EQ(call.server + call.function, server + function);
  EXPECT_THAT(calls[0].arguments, ElementsAre(Value::Integer(7), Value::Text("text")));
  EXPECT_EQ(calls[0].timeout_ms, 250U);
}

// Cut to fit, a name could reach another server, and from some threads only.
TEST_F(Kernel, ANameThatTheKernelCannotHoldIsRefusedOnEveryThread) {
  const std::string fits(31, 'n');
  // Cut to 31 characters this would equal `fits`, so a silent cut would produce a valid name.
  const std::string too_long = fits + "2";
  sim::tasker32::StartRecording();
  sim::tramex::StartRecording();
  OnBothKindsOfThread([&] {
    for (const auto& [server, function] : {std::pair{too_long, fits}, std::pair{fits, too_long}}) {
      tVarRecDinamicArray results;
      const ExceptionDescription refusal =
          Thrown([&] { (void)RPCExecVarRec(server, function, {}, results, 250); });
      EXPECT_EQ(refusal.class_name, "tInterfacedException");
      EXPECT_EQ(refusal.message,
                (server == too_long ? "The server name \"" : "The function name \"") + too_long +
                    "\" is longer than 31 characters");
      EXPECT_THROW(RPCExecWArgsVarRecE(server, function, {}, 250), tInterfacedException);
    }
  });
  EXPECT_EQ(sim::tasker32::StopRecording().size(), 0U);
  EXPECT_EQ(sim::tramex::StopRecording().size(), 0U);
  EXPECT_EQ(sim::faults32::OpenProtocolLevels(), 0);
}

TEST_F(Kernel, ResultsOfEveryKindArriveInTheModulesMemory) {
  // The zero byte inside "61 00 62" shows that a text travels by its length. The last value,
  // 2147483648, is one more than a signed 32-bit integer holds, which makes GetInteger raise
  // RangeError below.
  server_.WillReturn({Value::Char('c'), Value::ShortText("short"), Value::PChar("zero"),
                      Value::Text(Hex("61 00 62")), Value::Boxed(42), Value::Int64(5),
                      Value::Int64(int64_t{1} << 31)});
  const tVarRecDinamicArray results = Call();
  std::vector<std::string> texts;
  for (size_t i = 0; i < 5; ++i) texts.push_back(GetString(results[i]));
  EXPECT_THAT(texts, ElementsAre("c", "short", "zero", Hex("61 00 62"), "42"));
  EXPECT_EQ(Thrown([&] { GetString(results[5]); }).message, "illegal type for string");
  EXPECT_EQ(GetInteger(results[5]), 5);
  EXPECT_THROW(GetInteger(results[6]), RangeError);
}

TEST_F(Kernel, AFailureReachesTheCallerWholeFromEitherKindOfThread) {
  OnBothKindsOfThread([&] {
    // Leaves an earlier error behind, so the checks below would show it if its code or text got
    // mixed into the new failure.
    ProcessError(999, "an older error");
    server_.WillReply({.failure = Failure::OfServer(500, "Disk full", "object")});
    const eRPCRunCdeclException failure = FailureOf(Call);
    EXPECT_EQ(failure.Message(), "Disk full");
    EXPECT_EQ(failure.ErrorCode(), 217);
    EXPECT_EQ(failure.ServerError(), 500);
    ASSERT_EQ(failure.GetParamSize(), 6);
    EXPECT_EQ(std::string(static_cast<char*>(platform::LockGlobal(failure.GetParamMem())), 6),
              "object");
    platform::UnlockGlobal(failure.GetParamMem());
    EXPECT_EQ(sim::faults32::OpenProtocolLevels(), 0);

    // A parameter object that nobody took does not stray into the next failure.
    tVarRecDinamicArray results;
    server_.WillReply({.failure = Failure::OfServer(501, "Busy", "object")});
    // This form reports false and leaves the code in GetServerErrorCode, so no exception takes the
    // parameter object over.
    EXPECT_FALSE(RPCExecVarRec(kServer, "Mine", {}, results, 1));
    EXPECT_EQ(GetServerErrorCode(), 501);
    server_.WillReply({.failure = Failure::ConnectionLost()});
    EXPECT_EQ(FailureOf(Call).GetParamMem(), GlobalHandle::kNone);

    // Here the kernel raises an exception instead of returning a failure; the protocol level must
    // be closed on that path too.
    server_.WillReply({.failure = Failure{.text = "Kernel fault"}, .raises = true});
    EXPECT_EQ(Thrown(Call).message, "Kernel fault");
    EXPECT_EQ(sim::faults32::OpenProtocolLevels(), 0);
  });
}

TEST_F(Kernel, TheServersErrorIsTheFirstCodeThatIsNotTheKernels) {
  // Codes 217 and 232 are passed over when another is present: {232, 217, 500, 501} gives 500.
  // With nothing else in the list one of them is the answer, as {217, 232} gives 232, and an empty
  // list gives 0.
  const std::pair<std::vector<int32_t>, int32_t> cases[] = {
      {{232, 217, 500, 501}, 500}, {{209, 217}, 209}, {{217}, 217}, {{217, 232}, 232}, {{}, 0}};
  for (const auto& [codes, expected] : cases) {
    server_.WillReply({.failure = Failure{.codes = codes}});
    EXPECT_EQ(FailureOf(Call).ServerError(), expected);
  }
}

TEST_F(Kernel, AFailedCallToACardServerCarriesItsTextAsAnObject) {
  server_.WillReply({.failure = Failure::OfServer(500, "Disk full")});
  eRPCRunCdeclException failure =
      FailureOf([&] { CallFunction(kServer, params_, "Mine", {}, true); });
  // The failure was scripted without an object, so the storage found here was made from the text.
  const auto* storage = dynamic_cast<tVarRecsStorage*>(GetParamObj(failure));
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Mes, "Disk full");
}

TEST_F(Kernel, ASubscriberHearsOfALostServerUntilItLeaves) {
  // The empty reply is enough for the call to connect. Waiting for events before the last check
  // lets the drop be handled while the subscription of the first round still stands.
  const auto connect_and_drop = [&] {
    server_.WillReturn({});
    Call();
    EXPECT_TRUE(tramex::IsConnected(kServer));
    sim::tramex::DropConnection(kServer);
    sim::tramex::WaitForEvents();
    EXPECT_FALSE(tramex::IsConnected(kServer));
  };
  std::vector<std::string> lost;
  {
    const tramex::Subscription subscription(
        evtDisconnect, tramex::ThisServer(),
        [&](const tEventInfo& event) { lost.emplace_back(event.LoginInfo.OtherServer); });
    connect_and_drop();
  }
  connect_and_drop();
  EXPECT_THAT(lost, ElementsAre(kServer));
}

// A kernel need not wait for a handler that it has taken up as the subscription ends. Begun after
// the end, it finds nothing to call.
TEST_F(Kernel, ASubscriptionThatHasEndedIsNotCalledLate) {
  const sim::tramex::KernelThatDoesNotWait kernel(/*lagging=*/true);
  server_.WillReturn({});
  Call();
  // Shared and captured by value, because a lagging handler may still begin after the subscription
  // is gone; atomic, because the handler may run on another thread.
  const auto calls = std::make_shared<std::atomic<int>>(0);
  {
    const tramex::Subscription subscription(evtDisconnect, tramex::ThisServer(),
                                            [calls](const tEventInfo&) { ++*calls; });
    sim::tramex::DropConnection(kServer);
    // Makes sure the kernel has taken the handler up before the subscription ends; otherwise the
    // test would not reach the case it is about.
    sim::tramex::WaitForAHandlerToBegin();
  }
  sim::tramex::WaitForEvents();
  EXPECT_EQ(*calls, 0);
}

// Holds a failing handler while the module makes its error ready for the kernel.
class SlowToTell : public std::exception {
 public:
  explicit SlowToTell(std::function<void()> telling) : telling_(std::move(telling)) {}
  const char* what() const noexcept override {
    // Runs while the error text is being fetched. what() is noexcept, so a callback that throws
    // would end the process.
    telling_();
    return "slow to tell";
  }

 private:
  std::function<void()> telling_;
};

// The unload may come while a handler that the kernel did not wait for is still running, or is
// raising its error to the kernel: the module's code has to stay until it has left.
TEST_F(Kernel, WaitingForHandlersOutlastsOneThatIsRunningOrRaising) {
  const sim::tramex::KernelThatDoesNotWait kernel(/*lagging=*/false);
  // The first pass holds the handler in its body, the second in what(), after the handler has
  // already thrown.
  for (const bool raises : {false, true}) {
    SCOPED_TRACE(raises);
    server_.WillReturn({});
    Call();
    test::EventLog log;
    platform::Event entered;
    platform::Event release;
    const auto hold = [&] {
      entered.Signal();
      release.Wait();
      log.Note("handler done");
    };
    {
      const tramex::Subscription subscription(evtDisconnect, tramex::ThisServer(),
                                              [&](const tEventInfo&) {
                                                if (raises) throw SlowToTell(hold);
                                                hold();
                                              });
      sim::tramex::DropConnection(kServer);
      entered.Wait();  // A call that begins once the subscription has ended does nothing.
    }
    std::thread unloading([&] {
      tramex::WaitForHandlers();
      log.Note("waited");
    });
    // Gives WaitForHandlers time to return too early, which would put "waited" before "released".
    platform::SleepMilliseconds(50);
    log.Note("released");
    release.Signal();
    unloading.join();
    EXPECT_THAT(log.Events(), ElementsAre("released", "handler done", "waited"));
    sim::tramex::WaitForEvents();
  }
}

// A copy that the kernel makes through the module's writer and reader, by the name of its class.
template <class T>
std::unique_ptr<T> Marshalled(T& object, bool with_structure) {
  const auto form =
      sim::tramex::WriteObject(ModuleHandle(), static_cast<TPersistent*>(&object), with_structure);
  return CheckedCast<T>(std::unique_ptr<TPersistent>(
      static_cast<TPersistent*>(sim::tramex::ReadObject(ModuleHandle(), form))));
}

TEST_F(Kernel, ItsOwnClassesCanBeMarshalled) {
  tProtocols protocols;
  protocols.Connects.Strings = {"10.0.0.1"};
  CheckedCast<tProtocol>(protocols.AddNewItem(3))->ProtocolDLLName = "net.dll";
  const auto copy = Marshalled(protocols, false);
  EXPECT_THAT(copy->Connects.Strings, ElementsAre("10.0.0.1"));
  ASSERT_NE(copy->FindIdItem(3), nullptr);
  EXPECT_EQ(CheckedCast<tProtocol>(copy->FindIdItem(3))->ProtocolDLLName.view(), "net.dll");

  tFileIdentItem file(9);
  // Needs more than 32 bits: cut to 32, this size would come back as 0.
  file.Size = int64_t{1} << 40;
  const auto file_copy = Marshalled(file, true);
  EXPECT_EQ(file_copy->GetIdent(), 9);
  EXPECT_EQ(file_copy->Size, file.Size);

  // The same class travels as an item inside tProtocols above, yet on its own it is refused with
  // 335.
  tProtocol unregistered;
  EXPECT_EQ(Thrown([&] { Marshalled(unregistered, false); }).code, 335);
}

}  // namespace
}  // namespace quib::test
