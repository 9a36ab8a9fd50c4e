// The records and entry points of faults32, the error library. Any thread may call any of them.
// The module goes through the wrappers of foundation/faults32.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "platform/unknown.h"
#include "runtime/short_string.h"
#include "runtime/var_rec.h"

namespace quib {

// Lower codes are traces.
inline constexpr int32_t kFirstErrorCode = 100;

enum tLogLevel : uint8_t {
  llUndefined = 0,
  llFatal = 1,
  llSevere = 2,
  llError = 3,
  llWarning = 4,
  llInfo = 5,
  llDebug = 6,
  llTalkative = 7,
};

// The bit numbers of tNewErrorInfo::State.
enum tErrorStateType : uint8_t {
  esIgnoreStack = 0,
  esDepricatedNeedRaise = 1,
  esNoStackDump = 2,
  esLogManyTimes = 3,
  esNoAdditionToErrorText = 4,
  esNoTranslate = 5,
  esGetWinErrorOn0 = 6,
};

#pragma pack(push, 1)

// One report.
struct tNewErrorInfo {
  int32_t Size = sizeof(tNewErrorInfo);
  int32_t Code = 0;
  ShortString<> ErrorMessage;
  // The next three tell of the exception being handled, if there is one.
  ShortString<> ExceptionText;
  const void* ExcEBP = nullptr;   // Where a stack dump should start.
  const void* ErrAddr = nullptr;  // 1 for an EAbort.
  uint32_t WinErr = 0;
  uint8_t State = 0;
  tLogLevel LogLevel = llUndefined;
};
QUIB_ASSERT_WIN32(sizeof(tNewErrorInfo) == 534);
QUIB_ASSERT_WIN32(offsetof(tNewErrorInfo, ExceptionText) == 264);
QUIB_ASSERT_WIN32(offsetof(tNewErrorInfo, ExcEBP) == 520);
QUIB_ASSERT_WIN32(offsetof(tNewErrorInfo, WinErr) == 528);

// The front of a thread's error context; GetErrorInfoSize tells its whole size.
struct tErrorInfo {
  static constexpr int32_t kStackCapacity = 10;

  ShortString<> FLastErrorMessage;
  std::array<uint8_t, 16> Reserved;
  void* ExceptObject;
  int32_t ErrorStackSize;
  int32_t ErrorStack[kStackCapacity];  // The latest code first.

  int32_t FLastError() const { return ErrorStack[0]; }
};
QUIB_ASSERT_WIN32(sizeof(tErrorInfo) == 320);
QUIB_ASSERT_WIN32(offsetof(tErrorInfo, ExceptObject) == 272);
QUIB_ASSERT_WIN32(offsetof(tErrorInfo, ErrorStack) == 280);

#pragma pack(pop)

namespace faults32::entry {

int32_t QUIB_REGISTER GetErrorInfoSize() QUIB_SYMBOL(GetErrorInfoSize);
tErrorInfo* QUIB_REGISTER GetErrorInfoPtr() QUIB_SYMBOL(GetErrorInfoPtr);

void QUIB_REGISTER ProcessErrorRec(tNewErrorInfo* report, Boolean* need_raise, tErrorInfo* context)
    QUIB_SYMBOL(ProcessErrorRec);
void QUIB_REGISTER ProcessFormatErrorRec(tNewErrorInfo* report, Boolean* need_raise,
                                         tErrorInfo* context, /* reversed: */ int32_t high,
                                         const TVarRec* arguments)
    QUIB_SYMBOL(ProcessFormatErrorRec);

uint8_t QUIB_REGISTER NeedProcessForCode(int32_t code) QUIB_SYMBOL(NeedProcessForCode);
void QUIB_REGISTER ExceptError(int32_t code) QUIB_SYMBOL(ExceptError);
void QUIB_REGISTER IgnoreError(int32_t code) QUIB_SYMBOL(IgnoreError);
void QUIB_REGISTER ClearErrorSpecials(int32_t code) QUIB_SYMBOL(ClearErrorSpecials);

int32_t QUIB_REGISTER LastError() QUIB_SYMBOL(LastError);
void QUIB_REGISTER LastErrorMessage(ShortString<>* result) QUIB_SYMBOL(LastErrorMessage);

void QUIB_REGISTER EnterProtocolStack() QUIB_SYMBOL(EnterProtocolStack);
void QUIB_REGISTER LeaveProtocolStack() QUIB_SYMBOL(LeaveProtocolStack);

void QUIB_REGISTER CutErrorFileIfNeed() QUIB_SYMBOL(CutErrorFileIfNeed);

}  // namespace faults32::entry
}  // namespace quib
