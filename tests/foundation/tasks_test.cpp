/*
 * Checks how procedures are handed to the task library, so that they run on a trusted thread while
 * the caller either waits or goes on. The fixture starts the tasks and the recorders of two
 * simulated libraries, one for tasks and one for error reports, and the tests then compare what
 * was recorded with what the caller saw. The simulated libraries keep settings that outlive a
 * test, such as the version and the refusal of tasks, so the destructor waits for running tasks,
 * stops them and puts the settings back.
 */
#include "foundation/tasks.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/errors.h"
#include "foundation/faults32.h"
#include "platform/event.h"
#include "platform/system.h"
#include "runtime/exceptions.h"
#include "sim/faults32/control.h"
#include "sim/tasker32/control.h"
#include "tests/support/support.h"

namespace quib {
namespace {

namespace library = sim::tasker32;
using platform::CurrentThreadId;
using test::Thrown;
using testing::ElementsAre;

void Nothing(const tDynIntegerArray&) {}
void Fail(const tDynIntegerArray&) { throw ListError("broken"); }

// It has none of the task library's entry points.
InstanceHandle AnotherLibrary() { return platform::FindLoadedLibrary("faults32"); }

class Tasks : public testing::Test {
 protected:
  Tasks() {
    StartTasks();
    library::StartRecording();
    sim::faults32::StartRecording();
  }
  // Idling comes first, because a task still running could use the settings that are reset below.
  // StopTasks must also bear a second call, since one test has already stopped the tasks itself.
  ~Tasks() override {
    library::WaitUntilIdle();
    StopTasks();  // Hangs if a task that never started, or one that ended, was still counted.
    library::SetVersion(library::kDefaultVersion);
    library::RefuseTasks(false);
    library::SetThreadOfTaskZero(std::nullopt);
    // Undoes the ExceptError call of one test. Left in place, it would change how reports of code
    // 147 behave in later tests.
    faults32::ClearErrorSpecials(147);
  }
};

// The awaited call returns only after the procedure has ended, so it may write to the local
// variable without a lock. The task name is cut to 255 characters, and the numbers in braces reach
// the procedure as its array.
TEST_F(Tasks, AWaitedTaskRunsInATrustedThreadInsideAProtocolLevel) {
  EXPECT_FALSE(IsInTrustedThread());
  EXPECT_EQ(GetThisTaskParameter(), nullptr);
  tDynIntegerArray seen;
  RunInTrustedTask(
      [&](const tDynIntegerArray& ar) {
        EXPECT_TRUE(IsInTrustedThread());
        EXPECT_EQ(sim::faults32::OpenProtocolLevels(), 1);
        seen = ar;
      },
      std::string(300, 'c'), {4, -5});
  EXPECT_THAT(seen, ElementsAre(4, -5));
  EXPECT_THAT(library::StopRecording(),
              ElementsAre(testing::FieldsAre(std::string(255, 'c'), 32764, true, 0)));
}

// Version 121 is too low to start a task, so only a direct call can get through here. The
// exception then travels up the caller's own stack, with neither a task nor a report recorded.
TEST_F(Tasks, ATrustedThreadRunsTheProcedureItselfWhateverTheVersion) {
  library::SetVersion(121);
  library::RunOnTrustedThread([] { EXPECT_THROW(RunInTrustedTask(Fail, ""), ListError); });
  EXPECT_TRUE(library::StopRecording().empty());
  EXPECT_TRUE(sim::faults32::StopRecording().empty());
}

TEST_F(Tasks, AFailureIsReportedInTheTaskAndThrownInTheCaller) {
  const std::exception_ptr failure = std::make_exception_ptr(ListError("broken"));
  try {
    RunInTrustedTask([&](const tDynIntegerArray&) { std::rethrow_exception(failure); }, "");
    ADD_FAILURE() << "Nothing was thrown";
  } catch (...) {
    // Equal pointers mean that the very exception object crossed the threads, not a new one built
    // from its text.
    EXPECT_EQ(std::current_exception(), failure);
  }
  const std::vector<sim::faults32::Report> reports = sim::faults32::StopRecording();
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(+reports[0].info.Code, 147);
  EXPECT_EQ(reports[0].text, "Error running synchro proc from other thread");
  EXPECT_EQ(reports[0].info.ExceptionText.view(), "broken");
  // The report has to be made inside the task, so its thread differs from the caller's.
  EXPECT_NE(reports[0].thread, CurrentThreadId());
}

// With 147 listed, reporting the failure raises as well. The caller must still be woken, and with
// the procedure's own ListError rather than the one from the report.
TEST_F(Tasks, TheCallerWakesEvenWhenTheReportRaises) {
  ExceptError({147});
  EXPECT_THROW(RunInTrustedTask(Fail, ""), ListError);
}

// On a trusted thread an awaited call would run the procedure directly, but this one must not: the
// procedure waits for a signal that is given only after its caller has returned, so a direct call
// would hang.
TEST_F(Tasks, AnUnwaitedTaskIsAlwaysNewAndDropsItsFailureAndItsProcedure) {
  platform::Event caller_returned;
  const auto captured = std::make_shared<int>();
  library::RunOnTrustedThread([&] {
    RunInTrustedTaskNoWait(
        [&, captured](const tDynIntegerArray& ar) {
          caller_returned.Wait();
          *captured = ar.at(0);
          Fail(ar);
        },
        "", {7});
  });
  caller_returned.Signal();
  library::WaitUntilIdle();
  EXPECT_EQ(*captured, 7);
  // Only the test's own pointer is left, so the copies of the procedure and what they captured
  // were destroyed by the time the library was idle.
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_EQ(+sim::faults32::StopRecording().at(0).info.Code, 147);
}

// The host may unload the module as soon as a call returns, while the task that served it is still
// on its way out of the module's code.
TEST_F(Tasks, StoppingWaitsUntilEveryTaskHasLeftTheModule) {
  test::EventLog log;
  platform::Event release;
  RunInTrustedTaskNoWait(
      [&](const tDynIntegerArray&) {
        release.Wait();
        log.Note("task done");
      },
      "");
  std::thread stopper([&] {
    StopTasks();
    log.Note("stopped");
  });
  // Gives the stopper time to return too early. If StopTasks did not wait, "stopped" would be
  // noted ahead of "released". The pause can only let a failure go unseen; it cannot cause one.
  platform::SleepMilliseconds(50);
  log.Note("released");
  release.Signal();
  stopper.join();
  EXPECT_THAT(log.Events(), ElementsAre("released", "task done", "stopped"));
}

// Both ways of starting share a signature, so one loop covers them. Version 121 fails the check
// before any task is requested; 122 passes it and so reaches the library's refusal. A start that
// failed must also not stay counted, or StopTasks in the destructor would hang.
TEST_F(Tasks, ATaskThatCannotStartRaisesAndKeepsNothing) {
  const int64_t started = library::TasksStarted();
  const auto captured = std::make_shared<int>();
  for (const auto run : {&RunInTrustedTask, &RunInTrustedTaskNoWait}) {
    library::SetVersion(121);
    EXPECT_EQ(Thrown([&] { run(Nothing, "", {}); }).message,
              "TVNERR(154):Version of tasker32.dll too low, 122 needed");
    library::SetVersion(122);
    library::RefuseTasks(true);
    EXPECT_EQ(Thrown([&] { run([captured](const tDynIntegerArray&) {}, "", {}); }).message,
              "No more tasks");
    library::RefuseTasks(false);
  }
  // The refused procedure held a copy of this pointer. A count of 1 shows that it was released on
  // the failing path too.
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_EQ(library::TasksStarted(), started);
}

// A loaded library that cannot state its version fails even a demand for 1, whereas no library at
// all passes a demand for 999.
TEST_F(Tasks, ALibraryWithoutAVersionIsTooOldButAnAbsentOnePasses) {
  EXPECT_EQ(Thrown([] { CheckTasksVersion(1, AnotherLibrary()); }).code, 154);
  EXPECT_NO_THROW(CheckTasksVersion(999, InstanceHandle::kNone));
}

// The same record, thread 0 for task zero, gives two answers. While the library answers for itself
// the thread is not trusted; once its entry points are missing, the record decides, and 0 there
// trusts the calling thread. Otherwise the recorded id has to match, and without a record only a
// thread of the library's own counts.
TEST_F(Tasks, WithoutTheLibrarysOwnAnswerTheTaskRecordTellsWhoIsTrusted) {
  library::SetThreadOfTaskZero(0);
  EXPECT_FALSE(IsInTrustedThread());

  InitFunctions(AnotherLibrary());
  EXPECT_TRUE(IsInTrustedThread());
  library::SetThreadOfTaskZero(CurrentThreadId());
  EXPECT_TRUE(IsInTrustedThread());
  library::SetThreadOfTaskZero(CurrentThreadId() + 1);
  EXPECT_FALSE(IsInTrustedThread());
  library::SetThreadOfTaskZero(std::nullopt);
  EXPECT_FALSE(IsInTrustedThread());
  library::RunOnTrustedThread([] { EXPECT_TRUE(IsInTrustedThread()); });
}

TEST_F(Tasks, ManyCallersEachGetTheirOwnOutcome) {
  test::OnThreads(4, [](int caller) {
    for (int32_t i = 0; i < 100; ++i) {
      const auto tell = [](const tDynIntegerArray& ar) { throw Exception(std::to_string(ar[0])); };
      // Numbers never repeat across callers, as i stays below 1000: caller 2 in round 37 sends
      // 2037. An outcome delivered to the wrong caller would therefore show up as another number.
      const int32_t number = caller * 1000 + i;
      EXPECT_EQ(Thrown([&] { RunInTrustedTask(tell, "", {number}); }).message,
                std::to_string(number));
    }
  });
}

}  // namespace
}  // namespace quib
