// What a test may ask of the error library's stand-in, beside the entry points the module uses.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/faults32_contract.h"

namespace quib::sim::faults32 {

struct Report {
  tNewErrorInfo info;
  std::string text;  // The message, with its arguments filled in.
  uint32_t thread;
};

// Forgets the reports so far, and keeps every later one, ignored ones included. Until this is
// called none is kept, so a long run stays the same size.
QUIB_EXPORT void StartRecording();
// Answers the reports kept since StartRecording, and keeps no more.
QUIB_EXPORT std::vector<Report> StopRecording();

// The codes that modules have asked to raise or to ignore.
struct Marks {
  std::set<int32_t> raising;
  std::set<int32_t> ignored;
};
// Puts these marks in place of all others, and answers those they replace.
QUIB_EXPORT Marks ExchangeMarks(Marks marks);

// While set, no report asks to raise: as if another module kept clearing the marks.
QUIB_EXPORT void LoseRaiseMarks(bool lose);

// The protocol levels that the calling thread has open.
QUIB_EXPORT int OpenProtocolLevels();

}  // namespace quib::sim::faults32
