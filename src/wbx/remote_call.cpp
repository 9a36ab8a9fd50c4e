/*
 * Makes remote calls through the network kernel, directly on a trusted thread and otherwise in a
 * trusted task, and brings a failure's description back to the thread that asked. RPCExecVarRec
 * answers with a bool and leaves the details in that thread's error context and thread state.
 * RPCExecWArgsVarRecE turns them into an exception, whose constructor picks them up. So the
 * exception has to be built on the calling thread, before another failed call replaces the
 * details.
 */
#include "wbx/remote_call.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/faults32.h"
#include "foundation/tasks.h"
#include "platform/boundary.h"
#include "platform/thread_state.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "wbx/kernel_binding.h"

namespace quib {
namespace {

// The kernel keeps a server's and a function's name in 31 characters. A longer one would be cut on
// some threads and not on others, and so could reach another server.
constexpr size_t kLongestName = 31;

// Exactly 31 characters still pass; 32 raise.
void RequireNameFits(std::string_view what, std::string_view name) {
  if (name.size() > kLongestName) {
    throw tInterfacedException(Format("The %s name \"%s\" is longer than %d characters",
                                      {what, name, static_cast<int32_t>(kLongestName)}));
  }
}

// Owns the parameter object of a failed call, until an exception takes it.
class FailureParam {
 public:
  FailureParam() = default;
  // Swapping passes the block held before to `other`, whose destructor frees it. That is how a
  // failure's block that no exception took is released when the next failure arrives.
  FailureParam& operator=(FailureParam&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~FailureParam() { platform::FreeGlobal(block_); }

  void TakeFromKernel() {
    CallForeign([&] { tramex::entry::ReadParamObjMem(&block_, &size_); });
  }
  void GiveTo(ProcessErrorException& exception) {
    // Emptying this object leaves the block with one owner, so the destructor does not free it a
    // second time.
    exception.ResetParam(std::exchange(block_, GlobalHandle::kNone), std::exchange(size_, 0));
  }

 private:
  GlobalHandle block_ = GlobalHandle::kNone;
  int32_t size_ = 0;
};

// The error library and the kernel describe a failure only to the thread that made the call.
struct Failure {
  std::optional<tErrorInfo> context;
  FailureParam param;

  // Must run on the thread that made the call, right after it. The context is copied, since the
  // pointer leads to a record of that thread, which the caller's thread cannot use.
  void TakeFromThisThread() {
    if (const tErrorInfo* own = faults32::GetErrorInfoPtr()) context = *own;
    param.TakeFromKernel();
  }

  void GiveToThisThread() {
    // Comes before the early return, so the parameter object reaches the thread even when there is
    // no context to copy.
    platform::ThreadState<FailureParam>() = std::move(param);
    tErrorInfo* own = faults32::GetErrorInfoPtr();
    if (own == nullptr || !context) return;
    // The other fields are the library's own notes about this thread.
    own->FLastErrorMessage = context->FLastErrorMessage;
    own->ErrorStackSize = context->ErrorStackSize;
    for (int i = 0; i < tErrorInfo::kStackCapacity; ++i) {
      own->ErrorStack[i] = context->ErrorStack[i];
    }
  }
};

}  // namespace

// Reads the code but moves the parameter object out of the thread state, so a second exception
// built for the same failure would get an empty one.
eRPCRunCdeclException::eRPCRunCdeclException() : server_error_(GetServerErrorCode()) {
  platform::ThreadState<FailureParam>().GiveTo(*this);
}

bool RPCExecVarRec(std::string_view server, std::string_view function,
                   const TArrayOfConst& arguments, tVarRecDinamicArray& results,
                   uint32_t timeout_ms, tFindReturn find_return) {
  RequireNameFits("server", server);
  RequireNameFits("function", function);
  // Follows the name checks, so a refused name leaves the caller's old results intact. After this
  // they are gone, even if the call then fails.
  FreeDinamicArray(results);
  const InstanceHandle module = ModuleHandle();
  const VarRecSpan records = arguments;
  const int32_t high = HighIndex(records);
  TVarRec** const variable = &results.variable();

  // The call writes these through references, possibly on another thread. That works because
  // RunInTrustedTask returns only after the task has finished.
  bool ran = false;
  Failure failure;
  const auto call = [&] {
    const ShortString<> server_name(server);
    const ShortString<> function_name(function);
    ran = CallForeign([&] {
      return tramex::entry::RPCExecWArgsVarRec(module, server_name.length_byte(),
                                               function_name.length_byte(), find_return, timeout_ms,
                                               variable, high, records.data());
    });
    if (!ran) failure.TakeFromThisThread();
  };

  if (IsInTrustedThread()) {
    call();
  } else {
    RunInTrustedTask([&](const tDynIntegerArray&) { call(); },
                     Format("RPC call %s in %s from independent thread", {function, server}));
  }
  // Needed on a trusted thread too: the context is already there, but the parameter object still
  // has to reach the thread state, where the exception looks for it.
  if (!ran) failure.GiveToThisThread();
  return ran;
}

tVarRecDinamicArray RPCExecWArgsVarRecE(std::string_view server, std::string_view function,
                                        const TArrayOfConst& arguments, uint32_t timeout_ms,
                                        tFindReturn find_return) {
  // Stays open until the exception has been built, because a local is destroyed only after the
  // throw has made its object.
  const faults32::ProtocolLevel level;
  tVarRecDinamicArray results;
  if (!RPCExecVarRec(server, function, arguments, results, timeout_ms, find_return)) {
    throw eRPCRunCdeclException();
  }
  return results;
}

int32_t GetServerErrorCode() {
  const tErrorInfo* context = faults32::GetErrorInfoPtr();
  if (context == nullptr) return 0;
  // The stored size is capped at the array's capacity, so the loop cannot read past the end.
  const int size = std::min(+context->ErrorStackSize, tErrorInfo::kStackCapacity);
  int32_t code = 0;
  // With the stack kKernelExceptionCode, kKernelServerErrorCode, 3813 the loop passes the first
  // two and answers 3813. If only the first two are there, it runs out and answers the second.
  for (int i = 0; i < size; ++i) {
    code = context->ErrorStack[i];
    if (code != kKernelExceptionCode && code != kKernelServerErrorCode) break;
  }
  return code;
}

std::string GetString(const TVarRec& result) {
  std::optional<std::string> text = VarRecText(result);
  if (!text) throw tInterfacedException("illegal type for string");
  return std::move(*text);
}

int32_t GetInteger(const TVarRec& result) {
  const std::optional<int64_t> number = VarRecInteger(result);
  if (!number) throw tInterfacedException("illegal type for integer");
  // A number that does not fit 32 bits is refused here, not cut.
  return Narrow<int32_t>(*number);
}

}  // namespace quib
