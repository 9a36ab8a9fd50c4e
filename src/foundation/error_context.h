// The calling thread's error context, and the exception it is handling.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unknown.h"

namespace quib {

// Asks the error library for the size of a context. Comes before any other use of it.
void StartErrors();

// SaveErrorInfo and RestoreErrorInfo as one scope: whatever is reported while this lives, the
// thread's last error is afterwards what it was before.
class [[nodiscard]] SavedErrorInfo {
 public:
  SavedErrorInfo();
  SavedErrorInfo(const SavedErrorInfo&) = delete;
  SavedErrorInfo& operator=(const SavedErrorInfo&) = delete;
  ~SavedErrorInfo();

 private:
  char* context_;
  std::vector<char> copy_;
};

// The message of the exception being handled; empty outside a handler, and "Unknown exception"
// when it cannot be read.
std::string ExceptObjectMessage();

// Compares without case; false for no exception.
bool IsExceptionClassName(const std::exception_ptr& exception, std::string_view name);

// QueryInterface on an object that may not be sound: any fault answers false.
bool SafeGetInterface(IUnknown* object, const Guid& iid, void** result) noexcept;

}  // namespace quib
