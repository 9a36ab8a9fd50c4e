#include "foundation/errors.h"

#include <mutex>
#include <optional>
#include <utility>

#include "foundation/error_file_schedule.h"
#include "foundation/faults32.h"
#include "platform/boundary.h"
#include "platform/system.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace quib {
namespace {

using Attach = std::function<void(ProcessErrorException&)>;

constexpr uintptr_t kAbortAddress = 1;

constinit thread_local std::optional<tNewErrorInfo> saved_exception;
static_assert(std::is_trivially_destructible_v<decltype(saved_exception)>);

// A declared error changes its code's marks, reports, and changes them back. The marks are shared
// by all threads, so those steps, and the counters in the records, go under one lock.
std::mutex& MarksMutex() {
  static std::mutex mutex;
  return mutex;
}

bool IsError(int32_t code) { return code >= kFirstErrorCode; }

tNewErrorInfo DescribeHandledException(uint32_t system_error) noexcept {
  tNewErrorInfo report{.WinErr = system_error};
  const std::exception_ptr handled = std::current_exception();
  if (!handled) return report;
  try {
    const ExceptionDescription exception = Describe(handled);
    if (SameText(exception.class_name, "EAbort")) {
      report.ErrAddr = reinterpret_cast<const void*>(kAbortAddress);
    } else {
      report.ErrAddr = exception.raised_at;
      report.ExceptionText = exception.message;
    }
  } catch (...) {
    // The report is worth more than the exception's part in it.
  }
  return report;
}

// Always inlined, so that the frame it names is its caller's, which outlives the report.
[[gnu::always_inline]] inline tNewErrorInfo StartReport(int32_t code, std::string_view text,
                                                        bool with_system_error) {
  const uint32_t system_error = with_system_error ? platform::LastOsError() : 0;
  const std::optional<tNewErrorInfo> saved = std::exchange(saved_exception, std::nullopt);
  tNewErrorInfo report;
  if (IsError(code)) report = saved ? *saved : DescribeHandledException(system_error);
  // The frames that raised are unwound by now; this is the nearest that a stack dump can walk.
  if (report.ErrAddr != nullptr) report.ExcEBP = __builtin_frame_address(0);
  report.Code = code;
  report.ErrorMessage = text;
  return report;
}

void CheckCutErrorFileIfNeed() {
  static ErrorFileSchedule schedule;
  if (schedule.CountReport(platform::TickCount())) faults32::CutErrorFileIfNeed();
}

ProcessErrorException LastReportedError() {
  const tErrorInfo* context = faults32::GetErrorInfoPtr();
  Require(context != nullptr, "a thread that has reported has an error context");
  return {context->FLastError(), context->FLastErrorMessage};
}

void FinishPlainReport(int32_t code, bool need_raise) {
  if (faults32::NeedProcessForCode(code)) CheckCutErrorFileIfNeed();
  if (need_raise) throw LastReportedError();
}

tLogLevel LogLevelOf(const tPERec& record) {
  if (record.ll != llUndefined) return record.ll;
  if (!IsError(record.n)) return llDebug;
  return record.i != 0 ? llError : llSevere;
}

uint8_t StateOf(const tPERec& record) {
  unsigned state = 1U << esLogManyTimes;
  if (record.ns != 0) state |= 1U << esNoStackDump;
  if (record.ne != 0) state |= 1U << esNoAdditionToErrorText;
  return Narrow<uint8_t>(state);
}

void SetMarksAndCount(tPERec& record) {
  faults32::ClearErrorSpecials(record.n);
  if (record.e != 0) faults32::ExceptError(record.n);
  if (record.i == 1) faults32::IgnoreError(record.n);
  if (record.i > 1) --record.i;
}

// Answers whether the library asked to raise.
bool HandOver(tPERec& record, tNewErrorInfo& report, VarRecSpan params) {
  const std::lock_guard lock(MarksMutex());
  report.LogLevel = LogLevelOf(record);
  const bool ignored = !faults32::NeedProcessForCode(record.n);
  if (ignored && record.e == 0) return false;

  if (IsError(record.n)) {
    SetMarksAndCount(record);
    report.State = StateOf(record);
  }
  const bool need_raise = faults32::ProcessFormatErrorRec(report, params);
  if (record.i != 1) CheckCutErrorFileIfNeed();
  if (ignored) {
    faults32::ClearErrorSpecials(record.n);
    faults32::IgnoreError(record.n);
  }
  return need_raise;
}

void ReportRecord(tPERec& record, VarRecSpan params, const Attach& attach) {
  tNewErrorInfo report = StartReport(record.n, record.s, record.nw == 0);
  const bool asked = HandOver(record, report, params);
  // Other modules share the marks and not our lock, so a report that must raise does not rely on
  // the library's asking.
  const bool must = record.e != 0 && IsError(record.n);
  if (!asked && !must) return;

  ProcessErrorException exception =
      asked ? LastReportedError()
            : ProcessErrorException(record.n, FormatRecords(record.s, params));
  if (attach) attach(exception);
  throw std::move(exception);
}

}  // namespace

void ProcessError(int32_t code, std::string_view text) {
  tNewErrorInfo report = StartReport(code, text, true);
  FinishPlainReport(code, faults32::ProcessErrorRec(report));
}

void ProcessError(int32_t code, std::string_view pattern, const TArrayOfConst& params) {
  tNewErrorInfo report = StartReport(code, pattern, true);
  FinishPlainReport(code, faults32::ProcessFormatErrorRec(report, params));
}

void ProcessError(tPERec& record, const TArrayOfConst& params) {
  ReportRecord(record, params, nullptr);
}

void ProcessError(const tPERec& record, int e, int i, const TArrayOfConst& params,
                  const Attach& attach) {
  // Field by field: another thread may be counting the shared record's `i` down.
  tPERec own{record.n, Narrow<uint8_t>(e), record.ns, record.ne, record.nw, Narrow<uint16_t>(i),
             record.s, record.pt,          record.ll};
  ReportRecord(own, params, attach);
}

void RaiseError(int32_t code, std::string_view pattern, const TArrayOfConst& params) {
  ProcessError(code, pattern, params);
  throw ProcessErrorException(code, Format(pattern, params));
}

void RaiseError(tPERec& record, const TArrayOfConst& params) {
  ProcessError(record, params);
  ThrowAssertionError("an error that is raised is declared to raise");
}

void ExceptError(std::initializer_list<int32_t> codes) {
  for (const int32_t code : codes) faults32::ExceptError(code);
}

void FillExceptionAddress(bool need_win32_error) {
  const uint32_t system_error = need_win32_error ? platform::LastOsError() : 0;
  if (!saved_exception && std::current_exception()) {
    saved_exception = DescribeHandledException(system_error);
  }
}

}  // namespace quib
