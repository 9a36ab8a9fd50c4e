#include "wbx/handshake.h"

#include <algorithm>
#include <string>

#include "foundation/self_name.h"
#include "runtime/checked.h"
#include "wbx/codes.h"
#include "wbx/server_errors.h"
#include "wbx/transport.h"

namespace quib {
namespace {

// The results of "WBXGetMaxProtocol"; old servers give only the first two.
enum OfferResult : size_t { kIdent, kMaxLevel, kKernelVersion, kUtf8Granted };

constexpr int32_t kUnknownKernelVersion = 1;
// From this version a server's kernel takes the level as a command, and can run kLevelUtf8.
constexpr int32_t kNewKernelVersion = 14;
// The levels between this one and kLevelExtended are never used.
constexpr int32_t kLastPlainLevel = 23;

void ReadOffer(const tVarRecDinamicArray& offer, tWBXParams& params) {
  if (GetInteger(offer[kIdent]) != CServId) {
    RaiseError(kIllegalServerIdent, "WBX:Illegal server ident", {});
  }
  params.MaxServerProtocol = GetInteger(offer[kMaxLevel]);
  if (params.MaxServerProtocol < NeedProtocol) {
    RaiseError(kServerProtocolTooLow, "WBX:Server protocol version is too low (%d). %d needed",
               {params.MaxServerProtocol, NeedProtocol});
  }
  params.Wbx_trmxVersion =
      offer.size() > kKernelVersion ? GetInteger(offer[kKernelVersion]) : kUnknownKernelVersion;
  if (params.Wbx_trmxVersion < kNewKernelVersion && params.MaxServerProtocol >= kLevelUtf8) {
    ProcessError(err3818);
    params.MaxServerProtocol = kLevelUtf8 - 1;
  }
  params.UTF8Support =
      params.UTF8Support && offer.size() > kUtf8Granted && GetInteger(offer[kUtf8Granted]) == 1;
}

int32_t ChooseLevel(int32_t offered) {
  return std::min(offered, offered < kLevelExtended ? kLastPlainLevel : BestProtocol);
}

std::string SetLevelBlock(const tWBXParams& params) {
  std::string block;
  AppendValue<uint16_t>(block, Narrow<uint16_t>(params.ProtocolRequested));
  AppendValue<uint8_t>(block, 1);
  if (params.ProtocolRequested >= kLevelUtf8) {
    AppendValue<uint16_t>(block, 0);
    AppendValue<uint8_t>(block, params.UTF8Support ? 1 : 0);
  }
  return block;
}

}  // namespace

tWBXParams Handshake(std::string_view server, tWBXParams params) {
  if (params.InstanceName.empty()) params.InstanceName = GetModuleSelfName();
  ReadOffer(CallFunction(server, params, "WBXGetMaxProtocol", {params.InstanceName}, false),
            params);
  return SetLevel(server, params);
}

tWBXParams SetLevel(std::string_view server, tWBXParams params) {
  params.ProtocolRequested = ChooseLevel(params.MaxServerProtocol);
  if (params.Wbx_trmxVersion < kNewKernelVersion) {
    CallFunction(server, params, kSetProtocolFunction,
                 {params.ProtocolRequested, 1, params.InstanceName}, true);
  } else {
    CheckAnswer(params, CallCommand(server, params, CQSetProt, SetLevelBlock(params)),
                kSetProtocolFunction, true);
  }
  return params;
}

}  // namespace quib
