#include "wbx/transport.h"

#include "runtime/checked.h"
#include "runtime/format.h"
#include "streaming/error_params.h"
#include "wbx/codes.h"
#include "wbx/server_errors.h"

namespace quib {

tVarRecDinamicArray CallFunction(std::string_view server, const tWBXParams& params,
                                 std::string_view function, const TArrayOfConst& arguments,
                                 bool raise_on_error) {
  tVarRecDinamicArray results;
  if (!RPCExecVarRec(server, function, arguments, results, Narrow<uint32_t>(params.timeout))) {
    throw AutoCreateForClient<eRPCRunCdeclException>();
  }
  if (raise_on_error && !results.empty()) {
    const int32_t code = GetInteger(results[0]);
    if (code != CErrOk) WBXServerError(params.IntfName, code, function, true);
  }
  return results;
}

std::string CallCommand(std::string_view server, const tWBXParams& params, uint8_t command,
                        std::string_view block) {
  std::string request;
  AppendValue<uint8_t>(request, command);
  request += block;
  return GetString(
      CallFunction(server, params, kCommandFunction, {request, params.InstanceName}, false)[0]);
}

uint8_t AnswerCode(std::string_view answer) { return ByteReader(answer).ReadPadded<uint8_t>(); }

void ReportAnswer(const tWBXParams& params, std::string_view answer, std::string_view name,
                  bool raise_error) {
  WBXServerError(params.IntfName, AnswerCode(answer), Format("%s(%s)", {kCommandFunction, name}),
                 raise_error);
}

void CheckAnswer(const tWBXParams& params, std::string_view answer, std::string_view name,
                 bool raise_error) {
  if (answer.empty() || AnswerCode(answer) != CErrOk) {
    ReportAnswer(params, answer, name, raise_error);
  }
}

}  // namespace quib
