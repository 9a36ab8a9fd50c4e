// GCC has no __try on i386, so the handler frame is linked into fs:[0] by hand.
#include "platform/structured_exception.h"

#include <windows.h>

#include <algorithm>

namespace quib::platform {
namespace {

// The first two fields are the system's registration record.
struct HandlerFrame {
  HandlerFrame* outer;
  EXCEPTION_DISPOSITION (*handler)(EXCEPTION_RECORD*, HandlerFrame*, CONTEXT*, void*);
  StructuredException* caught;
  void* resume[5];  // A __builtin_setjmp buffer.
};

HandlerFrame* InnermostFrame() {
  HandlerFrame* frame;
  asm volatile("movl %%fs:0, %0" : "=r"(frame) : : "memory");
  return frame;
}

void SetInnermostFrame(HandlerFrame* frame) {
  asm volatile("movl %0, %%fs:0" : : "r"(frame) : "memory");
}

[[noreturn, gnu::noinline]] void ResumeInnermostFrame() {
  __builtin_longjmp(InnermostFrame()->resume, 1);
}

EXCEPTION_DISPOSITION Handler(EXCEPTION_RECORD* record, HandlerFrame* frame, CONTEXT*, void*) {
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
    return ExceptionContinueSearch;
  }
  StructuredException& caught = *frame->caught;
  caught = {};
  caught.code = record->ExceptionCode;
  caught.argument_count = std::min<uint32_t>(record->NumberParameters, caught.arguments.size());
  std::copy_n(record->ExceptionInformation, caught.argument_count, caught.arguments.begin());

  // Lets the foreign frames run their clean-up. RtlUnwind need not keep any register, so nothing
  // after it depends on one: it leaves our frame innermost, and that is where we find it again.
  asm volatile(
      "pushl $0\n\t"
      "pushl %0\n\t"
      "pushl $1f\n\t"
      "pushl %1\n\t"
      "call _RtlUnwind@16\n"
      "1:"
      : "+a"(record), "+d"(frame)
      :
      : "ebx", "ecx", "esi", "edi", "cc", "memory");
  ResumeInnermostFrame();
}

}  // namespace

void RaiseStructured(const StructuredException& exception) {
  RaiseException(exception.code, EXCEPTION_NONCONTINUABLE, exception.argument_count,
                 reinterpret_cast<const ULONG_PTR*>(exception.arguments.data()));
  __builtin_unreachable();
}

bool CatchStructured(void (*call)(void*), void* context, StructuredException* caught) {
  HandlerFrame frame{InnermostFrame(), &Handler, caught, {}};
  if (__builtin_setjmp(frame.resume) != 0) {
    SetInnermostFrame(frame.outer);
    return true;
  }
  SetInnermostFrame(&frame);
  call(context);
  SetInnermostFrame(frame.outer);
  return false;
}

}  // namespace quib::platform
