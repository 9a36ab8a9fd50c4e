#pragma once

#include "host/host_access.h"
#include "quib/card_server.h"
#include "quib/settings.h"

namespace quib {

// All that one call from the host has to work with. It lives on that call's stack.
struct HostCall {
  const HostAccess host;
  Settings& settings;
  CardServer server;
};

}  // namespace quib
