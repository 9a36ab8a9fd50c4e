#include "foundation/error_exceptions.h"

#include <utility>

#include "foundation/faults32.h"
#include "runtime/format.h"

namespace quib {
namespace {

constexpr std::string_view TVNErrorFormat = "TVNERR(%d):%s";
constexpr char kAlreadyFormatted = '\1';

}  // namespace

std::string ErrorMessageForException(int32_t code, std::string_view text) {
  if (text.starts_with(kAlreadyFormatted)) return std::string(text.substr(1));
  return Format(TVNErrorFormat, {code, text});
}

ProcessErrorException::ProcessErrorException(int32_t code, std::string_view text)
    : ProcessErrorException(Unformatted{}, code, ErrorMessageForException(code, text)) {}

ProcessErrorException::ProcessErrorException(Unformatted, int32_t code, std::string message)
    : tInterfacedException(std::move(message)), code_(code) {}

ProcessErrorException::ProcessErrorException(ProcessErrorException&& other) noexcept
    : tInterfacedException(static_cast<tInterfacedException&&>(other)),
      code_(other.code_),
      param_block_(std::exchange(other.param_block_, GlobalHandle::kNone)),
      param_size_(other.param_size_),
      param_object_(std::move(other.param_object_)) {}

ProcessErrorException::~ProcessErrorException() { platform::FreeGlobal(param_block_); }

void ProcessErrorException::ResetParam(GlobalHandle block, int32_t size) {
  platform::FreeGlobal(std::exchange(param_block_, block));
  param_size_ = size;
  param_object_.reset();
}

int32_t ProcessErrorException::QueryInterface(const Guid& iid, void** result) {
  if (iid != IExceptionParam::kIid) return tInterfacedException::QueryInterface(iid, result);
  *result = static_cast<IExceptionParam*>(this);
  return kInterfaceFound;
}

LastErrorException::LastErrorException()
    : ProcessErrorException(Unformatted{}, faults32::LastError(), faults32::LastErrorMessage()) {}

}  // namespace quib
