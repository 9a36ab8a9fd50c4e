#pragma once

#include <cstdint>

#include "runtime/short_string.h"

namespace quib {

// What one owner knows of one card server: a plain value, used by one thread at a time. The owner
// sets `timeout` and, if it wants them, the two names and UTF8Support. WBXInit fills in the rest,
// and any request may refresh it. An outdated copy does no harm: a request goes by the level at
// which the connection stands, and writes that level here.
struct tWBXParams {
  int32_t MaxServerProtocol = 0;
  int32_t timeout = 0;                     // Milliseconds; a negative one raises RangeError.
  int32_t ProtocolRequested = 0;           // The level in use; 0 before the first handshake.
  int32_t GetCardAddInfoKindRequired = 0;  // The owner's own; the protocol leaves it alone.
  ShortString<41> IntfName{};              // Goes in front of the server's error texts.
  ShortString<41> InstanceName{};          // Names the client; if empty, the module's file name.
  bool UTF8Support = false;                // Asked for; after a handshake, granted.
  int32_t Wbx_trmxVersion = 0;             // The version of the server's network kernel.
};

}  // namespace quib
