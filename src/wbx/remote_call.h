// Calls of named functions on named servers. Any thread may make them: one that is not trusted
// waits while a trusted task makes the call. The kernel holds names of up to 31 characters, so a
// call to a longer server or function name raises tInterfacedException, on every thread, and
// sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/error_exceptions.h"
#include "runtime/var_rec.h"
#include "wbx/tramex_contract.h"

namespace quib {

// The results of a call. It releases them itself; FreeDinamicArray does so early.
using tVarRecDinamicArray = TArrayOfConst;
inline void FreeDinamicArray(tVarRecDinamicArray& results) noexcept { freeArrayOfConst(results); }

// A remote call failed. Whether the server ran the function is not known.
class eRPCRunCdeclException : public LastErrorException {
 public:
  // AutoCreate: describes the calling thread's last failed call, and takes its parameter object.
  eRPCRunCdeclException();

  std::string_view ClassName() const override { return "eRPCRunCdeclException"; }
  int32_t ServerError() const { return server_error_; }

 private:
  int32_t server_error_;
};

// Answers whether the function ran. After a failure the calling thread's error context describes
// it, whichever thread made the call. What the kernel raises passes to the caller.
[[nodiscard]] bool RPCExecVarRec(std::string_view server, std::string_view function,
                                 const TArrayOfConst& arguments, tVarRecDinamicArray& results,
                                 uint32_t timeout_ms, tFindReturn find_return = nullptr);

// The same inside a protocol level; a failure raises eRPCRunCdeclException.
tVarRecDinamicArray RPCExecWArgsVarRecE(std::string_view server, std::string_view function,
                                        const TArrayOfConst& arguments, uint32_t timeout_ms,
                                        tFindReturn find_return = nullptr);

// The first code on the calling thread's code stack that the kernel did not merely wrap around
// another; the last one if there is no such code, and 0 if the stack is empty.
int32_t GetServerErrorCode();

// The value of one result. Both raise for a result of another kind.
std::string GetString(const TVarRec& result);
int32_t GetInteger(const TVarRec& result);

}  // namespace quib
