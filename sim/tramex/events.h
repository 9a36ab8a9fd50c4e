// Inside the kernel: subscriptions, and the thread that delivers events to them.
#pragma once

#include <string_view>

namespace quib::sim::tramex {

// Queues the event for those who listen now; a later subscriber does not get it.
void PostDisconnection(std::string_view lost_server);

}  // namespace quib::sim::tramex
