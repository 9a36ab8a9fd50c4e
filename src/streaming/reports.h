// What the streaming reports to the error library. The errors with `e` set always raise.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors.h"

namespace quib {

inline constinit tPERec err322{
    .n = 322, .ns = 1, .s = "Bad enum %s value %d, property %s.%s writing"};
inline constinit tPERec err323{.n = 323, .e = 1, .s = "Property %s.%s writing"};
inline constinit tPERec err324{
    .n = 324, .e = 1, .ne = 1, .s = "Sort collection %s writing error: %s"};
inline constinit tPERec err335{.n = 335, .e = 1, .s = "Can not create object of type %s"};
inline constinit tPERec err336{.n = 336, .e = 1, .s = "Illegal select string %s"};
inline constinit tPERec err337{.n = 337,
                               .s = "Can not create item with id %d for collection %s, error:%s"};
inline constinit tPERec err339{
    .n = 339, .e = 1, .i = 5, .s = "tSortCollection items must be of the same type."};
inline constinit tPERec err340{
    .n = 340, .e = 1, .ne = 1, .i = 5, .s = R"(Error reading property "%s" of %s: "%s")"};

// The code of the writer's progress reports, which StartStreaming has the library ignore.
inline constexpr int32_t TestClassIO = 18;

inline void TraceStreaming(std::string_view pattern, const TArrayOfConst& params = {}) {
  ProcessError(TestClassIO, pattern, params);
}

}  // namespace quib
