// The exceptions that carry an error code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/interfaced_exception.h"
#include "platform/shared_memory.h"

namespace quib {

// Lets another module take an exception's parameter block over, or hand one in. The setters free
// nothing: whoever replaces the handle owns the old block.
struct IExceptionParam : IUnknown {
  static constexpr Guid kIid{
      0xE0ED0B79, 0xA978, 0x41AE, {0x9E, 0xFA, 0x4A, 0xEB, 0xCD, 0xFF, 0x58, 0xC8}};

  virtual GlobalHandle QUIB_REGISTER GetParamMem() const = 0;
  virtual void QUIB_REGISTER SetParamMem(GlobalHandle block) = 0;
  virtual int32_t QUIB_REGISTER GetParamSize() const = 0;
  virtual void QUIB_REGISTER SetParamSize(int32_t size) = 0;

 protected:
  ~IExceptionParam() = default;
};

// "TVNERR(code):text", or the rest of a text that begins with the character 1.
std::string ErrorMessageForException(int32_t code, std::string_view text);

// Raised by an error report. It may own a parameter object, which it knows only as a block of
// bytes; streaming/ makes the block from an object and the object from the block.
class ProcessErrorException : public tInterfacedException, public IExceptionParam {
 public:
  // The message is ErrorMessageForException(code, text).
  ProcessErrorException(int32_t code, std::string_view text);
  ProcessErrorException(ProcessErrorException&& other) noexcept;
  ~ProcessErrorException() override;

  std::string_view ClassName() const override { return "ProcessErrorException"; }
  int32_t ErrorCode() const { return code_; }

  // Frees the present block and the object read from it, and owns `block` from now on.
  void ResetParam(GlobalHandle block, int32_t size);
  // Where the object read from the block is kept, so that it dies with the exception.
  std::shared_ptr<void>& ParamObj() { return param_object_; }

  int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) override;
  int32_t QUIB_STDCALL _AddRef() override { return 1; }
  int32_t QUIB_STDCALL _Release() override { return 1; }
  int32_t QUIB_REGISTER GetErrorCode() const override { return code_; }

  GlobalHandle QUIB_REGISTER GetParamMem() const override { return param_block_; }
  void QUIB_REGISTER SetParamMem(GlobalHandle block) override { param_block_ = block; }
  int32_t QUIB_REGISTER GetParamSize() const override { return param_size_; }
  void QUIB_REGISTER SetParamSize(int32_t size) override { param_size_ = size; }

 protected:
  struct Unformatted {};
  ProcessErrorException(Unformatted, int32_t code, std::string message);

 private:
  int32_t code_;
  GlobalHandle param_block_ = GlobalHandle::kNone;
  int32_t param_size_ = 0;
  std::shared_ptr<void> param_object_;
};

class LastErrorException : public ProcessErrorException {
 public:
  // AutoCreate: takes the calling thread's last reported code, and its text as it stands.
  LastErrorException();

  std::string_view ClassName() const override { return "LastErrorException"; }
};

}  // namespace quib
