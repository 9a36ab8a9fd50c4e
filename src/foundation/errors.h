// Reporting errors and traces to the error library, which decides whether a report is logged,
// ignored or raised. Any thread may report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "foundation/error_exceptions.h"
#include "foundation/faults32_contract.h"
#include "runtime/var_rec.h"

namespace quib {

// A declared error. Declare each once, as a `constinit` variable: reports count `i` down in it.
struct tPERec {
  int32_t n;                    // The code.
  uint8_t e = 0;                // Not 0: reported even while the code is ignored, and raises.
  uint8_t ns = 0;               // Not 0: no stack dump.
  uint8_t ne = 0;               // Not 0: nothing is added to the text.
  uint8_t nw = 0;               // Not 0: the thread's last system error is left out.
  uint16_t i = 0;               // Reports left until the code is ignored; 0 for no limit.
  const char* s = "";           // The message pattern.
  std::array<uint8_t, 7> pt{};  // The subtypes of the arguments.
  tLogLevel ll = llUndefined;   // llUndefined chooses a level from the code and `i`.
};

// Each form throws ProcessErrorException when the library asks for it. Texts and patterns are cut
// to 255 characters.
void ProcessError(int32_t code, std::string_view text);
void ProcessError(int32_t code, std::string_view pattern, const TArrayOfConst& params);
void ProcessError(tPERec& record, const TArrayOfConst& params = {});

// Reports `record` with its own `e` and `i`; the record stays as it is. `attach` is called only
// when the report raises, to give the exception its parameter object.
void ProcessError(const tPERec& record, int e, int i, const TArrayOfConst& params,
                  const std::function<void(ProcessErrorException&)>& attach = nullptr);

// For errors that the caller cannot go on from: reports as above, and raises whatever the library
// answers. Any module of the process can clear a code's mark. The record must have `e` set.
[[noreturn]] void RaiseError(int32_t code, std::string_view pattern, const TArrayOfConst& params);
[[noreturn]] void RaiseError(tPERec& record, const TArrayOfConst& params = {});

// Marks each code as one whose reports raise.
void ExceptError(std::initializer_list<int32_t> codes);

// Called in a handler: this thread's next report will tell of the exception being handled, even if
// it is made after the handler. The first call stands until a report of any code is made.
void FillExceptionAddress(bool need_win32_error);

}  // namespace quib
