// The base of everything the module throws.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quib {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);

  // 8-bit text, as it will reach the host.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The name under which other modules see this exception.
  virtual std::string_view ClassName() const { return "Exception"; }

  // An address in the code that made the exception; a hint for stack dumps.
  const void* RaisedAt() const { return raised_at_; }

 private:
  std::string message_;
  const void* raised_at_;
};

// Declares an exception class that adds nothing to its base but its name.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUIB_EXCEPTION(Name, Base)                                \
  class Name : public Base {                                      \
   public:                                                        \
    using Base::Base;                                             \
    std::string_view ClassName() const override { return #Name; } \
  }
// NOLINTEND(bugprone-macro-parentheses)

// A call to the operating system failed.
QUIB_EXCEPTION(OsError, Exception);

// Throws an OsError that says what failed, with the calling thread's last system error.
[[noreturn]] void ThrowLastOsError(std::string_view action);

}  // namespace quib
