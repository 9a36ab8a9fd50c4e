/*
 * Leaves the details of a failed call with the thread that made it: codes and text as error
 * records, and the parameter bytes in thread state until they are fetched.
 */
#include "sim/tramex/failures.h"

#include <cstring>
#include <new>

#include "foundation/faults32.h"
#include "platform/boundary.h"
#include "platform/thread_state.h"
#include "runtime/checked.h"

namespace quib {
namespace {

struct LastParameter {
  std::string bytes;
};

}  // namespace

void sim::tramex::ReportFailure(const Failure& failure) {
  platform::ThreadState<LastParameter>().bytes = failure.parameter;

  // Only inside a protocol level do the codes pile up.
  const quib::faults32::ProtocolLevel level;
  // Reported from last to first, so for the codes {5, 217} the record for 217 goes in first and
  // the one for 5 last.
  for (auto code = failure.codes.rbegin(); code != failure.codes.rend(); ++code) {
    tNewErrorInfo report{.Code = *code, .ErrorMessage = ShortString<>(failure.text)};
    quib::faults32::ProcessErrorRec(report);
  }
}

void QUIB_REGISTER tramex::entry::ReadParamObjMem(GlobalHandle* block, int32_t* size) {
  Guard([&] {
    // Taking the bytes also clears them, so a second read answers no block and size 0.
    const std::string bytes = std::exchange(platform::ThreadState<LastParameter>().bytes, {});
    *block = GlobalHandle::kNone;
    *size = Narrow<int32_t>(bytes.size());
    if (bytes.empty()) return;
    *block = platform::AllocateGlobal(platform::kGlobalMovable, bytes.size());
    if (*block == GlobalHandle::kNone) throw std::bad_alloc();
    // A movable block has an address only while it is locked. It is not freed here: the caller
    // receives the handle.
    std::memcpy(platform::LockGlobal(*block), bytes.data(), bytes.size());
    platform::UnlockGlobal(*block);
  });
}

}  // namespace quib
