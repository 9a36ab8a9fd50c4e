// The least that a module must do to make a call, with none of the real client's code.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/var_rec.h"

namespace quib::test {

// Nothing when the call fails.
std::optional<TArrayOfConst> CallServer(std::string_view server, std::string_view function,
                                        const TArrayOfConst& arguments = {});

bool IsConnectedTo(std::string_view server);

}  // namespace quib::test
