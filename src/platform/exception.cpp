#include "platform/exception.h"

#include <utility>

#include "platform/system.h"

namespace quib {

[[gnu::noinline]] Exception::Exception(std::string message)
    : message_(std::move(message)), raised_at_(__builtin_return_address(0)) {}

void ThrowLastOsError(std::string_view action) {
  const uint32_t code = platform::LastOsError();
  throw OsError(std::string(action) + " failed with system error " + std::to_string(code));
}

}  // namespace quib
