// A stand-in for the error library: the marks, a context for each thread, and no error file.
//
// A report inside an open protocol level goes on top of the thread's code stack; any other starts
// the stack anew, and so does opening the outermost level.
#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/boundary.h"
#include "platform/no_destructor.h"
#include "platform/system.h"
#include "runtime/format.h"
#include "sim/faults32/control.h"

namespace quib {
namespace {

using sim::faults32::Report;

struct Library {
  std::mutex mutex;
  // Independent of each other: a code may be both ignored and raising.
  std::set<int32_t> ignored;
  std::set<int32_t> raising;
  bool loses_raise_marks = false;
  std::optional<std::vector<Report>> recording;
};

Library& TheLibrary() {
  static NoDestructor<Library> library;
  return *library;
}

template <class Use>
auto WithLibrary(Use use) {
  const std::lock_guard lock(TheLibrary().mutex);
  return use(TheLibrary());
}

constinit thread_local tErrorInfo context{};
constinit thread_local int open_levels = 0;

void PushCode(int32_t code) {
  const int kept =
      open_levels > 0 ? std::min(+context.ErrorStackSize, tErrorInfo::kStackCapacity - 1) : 0;
  for (int i = kept; i > 0; --i) context.ErrorStack[i] = context.ErrorStack[i - 1];
  context.ErrorStack[0] = code;
  context.ErrorStackSize = kept + 1;
}

bool Take(const tNewErrorInfo& info, std::string_view text) {
  const int32_t code = info.Code;
  context.FLastErrorMessage = text;
  PushCode(code);
  return WithLibrary([&](Library& library) {
    if (library.recording) {
      library.recording->push_back({info, std::string(text), platform::CurrentThreadId()});
    }
    return library.raising.contains(code) && !library.loses_raise_marks;
  });
}

}  // namespace

namespace faults32::entry {

int32_t QUIB_REGISTER GetErrorInfoSize() { return sizeof context; }

tErrorInfo* QUIB_REGISTER GetErrorInfoPtr() { return &context; }

void QUIB_REGISTER ProcessErrorRec(tNewErrorInfo* report, Boolean* need_raise, tErrorInfo*) {
  Guard([&] { *need_raise = Take(*report, report->ErrorMessage); });
}

void QUIB_REGISTER ProcessFormatErrorRec(tNewErrorInfo* report, Boolean* need_raise, tErrorInfo*,
                                         int32_t high, const TVarRec* arguments) {
  Guard([&] {
    const VarRecSpan records(arguments, static_cast<size_t>(high + 1));
    *need_raise = Take(*report, FormatRecords(report->ErrorMessage, records));
  });
}

uint8_t QUIB_REGISTER NeedProcessForCode(int32_t code) {
  return WithLibrary([&](Library& library) { return !library.ignored.contains(code); });
}

void QUIB_REGISTER ExceptError(int32_t code) {
  WithLibrary([&](Library& library) { library.raising.insert(code); });
}

void QUIB_REGISTER IgnoreError(int32_t code) {
  WithLibrary([&](Library& library) { library.ignored.insert(code); });
}

void QUIB_REGISTER ClearErrorSpecials(int32_t code) {
  WithLibrary([&](Library& library) {
    library.raising.erase(code);
    library.ignored.erase(code);
  });
}

int32_t QUIB_REGISTER LastError() { return context.FLastError(); }

void QUIB_REGISTER LastErrorMessage(ShortString<>* result) { *result = context.FLastErrorMessage; }

void QUIB_REGISTER EnterProtocolStack() {
  if (open_levels++ == 0) context.ErrorStackSize = 0;
}

void QUIB_REGISTER LeaveProtocolStack() { --open_levels; }

void QUIB_REGISTER CutErrorFileIfNeed() {}

}  // namespace faults32::entry

namespace sim::faults32 {

void StartRecording() {
  WithLibrary([](Library& library) { library.recording.emplace(); });
}

std::vector<Report> StopRecording() {
  return WithLibrary([](Library& library) {
    return std::exchange(library.recording, std::nullopt).value_or(std::vector<Report>());
  });
}

Marks ExchangeMarks(Marks marks) {
  return WithLibrary([&](Library& library) {
    return Marks{.raising = std::exchange(library.raising, std::move(marks.raising)),
                 .ignored = std::exchange(library.ignored, std::move(marks.ignored))};
  });
}

void LoseRaiseMarks(bool lose) {
  WithLibrary([&](Library& library) { library.loses_raise_marks = lose; });
}

int OpenProtocolLevels() { return open_levels; }

}  // namespace sim::faults32
}  // namespace quib
