/*
 * Checks how errors are reported, raised and remembered, against a simulated faults32 that can
 * record reports. A report may raise because its code was marked, because the record says so, or
 * because the call does, and the tests tell these apart. The last test covers the schedule of the
 * error file, which needs only the times it is given.
 */
#include "foundation/errors.h"

#include "foundation/error_context.h"
#include "foundation/error_file_schedule.h"
#include "foundation/faults32.h"
#include "platform/system.h"
#include "runtime/exceptions.h"
#include "runtime/ref.h"
#include "sim/faults32/control.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using sim::faults32::Report;
using test::Thrown;

// Marks last for the process, so each test has codes of its own.
std::vector<Report> ReportsOf(const std::function<void()>& action) {
  // The action must not let an exception out, or the recording would not be stopped.
  sim::faults32::StartRecording();
  action();
  return sim::faults32::StopRecording();
}

TEST(Errors, APlainReportRaisesOnlyOnceItsCodeIsMarked) {
  // Nothing is thrown here, as the code has no mark yet. RaiseError below throws without one, and
  // ExceptError then sets it for the plain reports that follow.
  ProcessError(9001, "quiet");
  EXPECT_EQ(Thrown([] { RaiseError(9001, "insists %d", {1}); }).message, "TVNERR(9001):insists 1");
  ExceptError({9001});
  const ExceptionDescription raised = Thrown([] { ProcessError(9001, "%s=%d", {"n", 5}); });
  EXPECT_EQ(raised.code, 9001);
  EXPECT_EQ(raised.class_name, "ProcessErrorException");
  EXPECT_EQ(raised.message, "TVNERR(9001):n=5");
  // The remembered message lacks the "TVNERR" prefix that the thrown one carries.
  EXPECT_EQ(LastErrorException().Message(), "n=5");
  // A leading \1 keeps the prefix out of the thrown message.
  EXPECT_EQ(Thrown([] { ProcessError(9001, "\1Cannot connect"); }).message, "Cannot connect");
}

TEST(Errors, ARecordDecidesLevelStateAndSystemError) {
  struct {
    tPERec record;
    tLogLevel level;
    uint8_t state;
    uint32_t system_error;
  } cases[] = {
      {{.n = 40}, llDebug, 0x00, 0},
      {{.n = 9010}, llSevere, 0x08, 5},
      {{.n = 9011, .ns = 1, .nw = 1, .i = 4}, llError, 0x0C, 0},
      {{.n = 9012, .ne = 1, .ll = llInfo}, llInfo, 0x18, 5},
  };
  for (auto& c : cases) {
    const tNewErrorInfo info = ReportsOf([&] {
                                 // Set right before each report, so a row that expects 5 shows the
                                 // code was picked up, and a row that expects 0 shows it was left
                                 // out.
                                 platform::SetLastOsError(5);
                                 ProcessError(c.record);
                               })
                                   .at(0)
                                   .info;
    // The unary plus passes a plain value instead of a reference to the field, and makes the 8-bit
    // state print as a number.
    EXPECT_EQ(+info.LogLevel, c.level) << c.record.n;
    EXPECT_EQ(+info.State, c.state) << c.record.n;
    EXPECT_EQ(+info.WinErr, c.system_error) << c.record.n;
  }
}

TEST(Errors, ACounterRunsOutUnlessTheReportBringsItsOwn) {
  tPERec record{.n = 9020, .i = 3, .s = "counted"};
  // The call brings a counter of 2, so the record's own stays at 3.
  ProcessError(record, 0, 2, {});
  EXPECT_EQ(record.i, 3);
  EXPECT_THROW(ProcessError(record, 256, 0, {}), RangeError);

  // Five calls give three reports: the record's counter goes from 3 to 0, and the last two are
  // ignored.
  EXPECT_EQ(ReportsOf([&] {
              for (int i = 0; i < 5; ++i) ProcessError(record);
            }).size(),
            3U);
  // The call's wish to raise still holds after the counter has run out.
  EXPECT_THROW(ProcessError(record, 1, 0, {}), ProcessErrorException);
  EXPECT_FALSE(faults32::NeedProcessForCode(9020)) << "An ignored code stays ignored";
}

TEST(Errors, AReportRaisesByItsOwnWishWhateverOtherThreadsReport) {
  tPERec record{.n = 9030, .e = 1, .i = 1, .s = "thread %d"};
  test::OnThreads(6, [&](int thread) {
    for (int i = 0; i < 100; ++i) {
      // Threads 0 and 3 ask not to raise, 1 and 4 leave it to the record, and 2 and 5 ask to
      // raise. All share one record and one code, so a decision or a message that leaked between
      // threads would show up.
      if (thread % 3 == 0) {
        EXPECT_NO_THROW(ProcessError(record, 0, 0, {thread}));
        continue;
      }
      const auto report = [&] {
        thread % 3 == 1 ? ProcessError(record, {thread}) : ProcessError(record, 1, 1, {thread});
      };
      EXPECT_EQ(Thrown(report).message, "TVNERR(9030):thread " + std::to_string(thread));
    }
  });

  // Even when the simulation loses the marks, the record's wish is enough to raise. The switch is
  // put back because later tests use the same simulation.
  sim::faults32::LoseRaiseMarks(true);
  EXPECT_EQ(Thrown([&] { ProcessError(record, {7}); }).message, "TVNERR(9030):thread 7");
  sim::faults32::LoseRaiseMarks(false);
}

TEST(Errors, AReportTellsOfTheExceptionBeingHandledOrSaved) {
  // Runs the handler inside the catch block, so that an exception is being handled while it
  // reports or saves.
  const auto handling = [](auto exception, const std::function<void()>& handler) {
    try {
      throw exception;
    } catch (...) {
      handler();
    }
  };
  const auto save = [] { FillExceptionAddress(false); };
  const std::vector<Report> reports = ReportsOf([&] {
    handling(RangeError("handled"), [] { ProcessError(9040, "0"); });
    handling(EAbort("silent"), [] { ProcessError(9040, "1"); });
    // Two saves in a row: report 3 shows "first", so the later one does not replace the earlier.
    // The report from another thread in between neither sees the saved exception nor uses it up.
    handling(RangeError("first"), save);
    handling(RangeError("second"), save);
    test::OnThreads(1, [](int) { ProcessError(9040, "2: on another thread"); });
    ProcessError(9040, "3");
    handling(RangeError("dropped"), save);
    // The trace shows no exception text, and yet the saved one is gone afterwards: report 5 is
    // empty as well.
    ProcessError(41, "4: a trace");
    ProcessError(9040, "5");
  });
  std::vector<std::string_view> texts;
  for (const Report& report : reports) texts.push_back(report.info.ExceptionText);
  ASSERT_THAT(texts, testing::ElementsAre("handled", "", "", "first", "", ""));
  EXPECT_TRUE(reports[0].info.ErrAddr != nullptr && reports[0].info.ExcEBP != nullptr);
  // The silent exception leaves the address 1, unlike report 5, where nothing was handled or saved
  // and the address is null.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(reports[1].info.ErrAddr), 1U);
  EXPECT_TRUE(reports[5].info.ErrAddr == nullptr && reports[5].info.ExcEBP == nullptr);
}

TEST(Errors, ASavedContextComesBack) {
  StartErrors();
  ProcessError(9050, "outer");
  {
    // Leaving this scope brings back 9050 and "outer", although 9051 was reported meanwhile.
    const SavedErrorInfo saved;
    ProcessError(9051, "inner");
  }
  EXPECT_EQ(faults32::LastError(), 9050);
  EXPECT_EQ(faults32::LastErrorMessage(), "outer");
}

TEST(Errors, AnotherModuleReachesTheParameterBlockThroughTheInterfaces) {
  const GlobalHandle block = platform::AllocateGlobal(platform::kGlobalMovable, 3);
  try {
    // The last argument gets the exception before it is thrown, which is the chance to attach the
    // block.
    ProcessError({.n = 9060}, 1, 0, {}, [&](ProcessErrorException& e) { e.ResetParam(block, 3); });
    FAIL() << "Nothing was thrown";
  } catch (tInterfacedException& exception) {
    const Ref<IExceptionParam> param = Query<IExceptionParam>(&exception);
    ASSERT_TRUE(param);
    EXPECT_EQ(param->GetParamMem(), block);
    EXPECT_EQ(param->GetParamSize(), 3);
    EXPECT_EQ(Query<IExceptionInfo>(param.get())->GetErrorCode(), 9060);
    void* other = nullptr;
    EXPECT_FALSE(SafeGetInterface(param.get(), Guid{1}, &other));
    // Class names are compared without regard to case.
    EXPECT_TRUE(IsExceptionClassName(std::current_exception(), "processerrorEXCEPTION"));
  }
}

TEST(ErrorFileSchedule, IsDueAfterAHundredReportsOrThirtySeconds) {
  ErrorFileSchedule schedule;
  EXPECT_TRUE(schedule.CountReport(50'000));
  // These hundred are not due, but the next one is.
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(schedule.CountReport(50'001));
  EXPECT_TRUE(schedule.CountReport(50'002));
  // Exactly 30,000 after the last due report is not enough; 30,001 is.
  EXPECT_FALSE(schedule.CountReport(80'002));
  EXPECT_TRUE(schedule.CountReport(80'003));

  ErrorFileSchedule wrapping;
  // This time lies 256 before the 32-bit counter wraps, so 1,000 comes 1,256 later and 31,000
  // comes 31,256 later. Only the last is due.
  EXPECT_FALSE(wrapping.CountReport(0xFFFF'FF00));
  EXPECT_FALSE(wrapping.CountReport(1'000));
  EXPECT_TRUE(wrapping.CountReport(31'000));
}

}  // namespace
}  // namespace quib
