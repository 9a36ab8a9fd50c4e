// Exceptions that other modules can read without sharing their class.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/exception.h"
#include "platform/unknown.h"

namespace quib {

// For the thread that handles the exception, while the exception lives.
struct IExceptionInfo : IUnknown {
  static constexpr Guid kIid{
      0xF025C56B, 0x0463, 0x4AD7, {0xB6, 0x31, 0x44, 0x98, 0x66, 0xC8, 0xE3, 0x4B}};

  virtual int32_t QUIB_REGISTER GetErrorCode() const = 0;
  // Zero-terminated.
  virtual const char* QUIB_REGISTER GetErrorMessage() const = 0;
  // A short string: the length byte, then the characters.
  virtual const uint8_t* QUIB_REGISTER ClassNamePtr() const = 0;

 protected:
  ~IExceptionInfo() = default;
};

// Lives and dies by the exception mechanism: interface references count nothing.
class tInterfacedException : public Exception, public IExceptionInfo {
 public:
  static constexpr int32_t kNoErrorCode = -1;

  using Exception::Exception;
  std::string_view ClassName() const override { return "tInterfacedException"; }

  int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) override;
  int32_t QUIB_STDCALL _AddRef() override { return 1; }
  int32_t QUIB_STDCALL _Release() override { return 1; }

  int32_t QUIB_REGISTER GetErrorCode() const override { return kNoErrorCode; }
  const char* QUIB_REGISTER GetErrorMessage() const override { return what(); }
  const uint8_t* QUIB_REGISTER ClassNamePtr() const override;

 private:
  mutable std::array<uint8_t, 256> short_class_name_{};
};

}  // namespace quib
