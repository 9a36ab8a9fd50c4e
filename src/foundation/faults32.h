// The error library, called through the exception boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/faults32_contract.h"

namespace quib::faults32 {

size_t GetErrorInfoSize();
// The calling thread's context; may be null.
tErrorInfo* GetErrorInfoPtr();

// Both answer whether the caller must raise. Afterwards the context holds the code and the text.
bool ProcessErrorRec(tNewErrorInfo& report);
bool ProcessFormatErrorRec(tNewErrorInfo& report, VarRecSpan arguments);

// False while reports of the code are ignored.
bool NeedProcessForCode(int32_t code);
// The marks "raises" and "ignored" hold for the whole process.
void ExceptError(int32_t code);
void IgnoreError(int32_t code);
void ClearErrorSpecials(int32_t code);

int32_t LastError();
std::string LastErrorMessage();

void CutErrorFileIfNeed();

// Keeps a protocol level of the calling thread open while it lives.
class [[nodiscard]] ProtocolLevel {
 public:
  ProtocolLevel();
  ProtocolLevel(const ProtocolLevel&) = delete;
  ProtocolLevel& operator=(const ProtocolLevel&) = delete;
  ~ProtocolLevel();
};

}  // namespace quib::faults32
