// The two ways a request reaches a card server: as a named function, and as a command. Both send
// at once; wbx/connection.h sees to it that the server is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wbx/params.h"
#include "wbx/remote_call.h"

namespace quib {

inline constexpr std::string_view kCommandFunction = "WBXAnyOperation";
inline constexpr std::string_view kSetProtocolFunction = "WBXSetProtocol";

// A failed call raises eRPCRunCdeclException, always with a parameter object. With
// `raise_on_error`, a first result other than 0 is an answer code, and raises 3813.
tVarRecDinamicArray CallFunction(std::string_view server, const tWBXParams& params,
                                 std::string_view function, const TArrayOfConst& arguments,
                                 bool raise_on_error);

// Answers the whole answer, which begins with its code, without looking at it.
std::string CallCommand(std::string_view server, const tWBXParams& params, uint8_t command,
                        std::string_view block);

// The first byte of an answer; 0 when it is empty.
uint8_t AnswerCode(std::string_view answer);

// Reports the answer's code through WBXServerError, under the command's name.
void ReportAnswer(const tWBXParams& params, std::string_view answer, std::string_view name,
                  bool raise_error);

// The same, but only for an answer that is empty or whose code is not 0.
void CheckAnswer(const tWBXParams& params, std::string_view answer, std::string_view name,
                 bool raise_error);

}  // namespace quib
