// A cash station, as far as the module calls it: "GetCurrentOrder" and "SetCurrentOrder".
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "sim/remote/remote_server.h"

namespace quib::sim {

// Any other function, and either with the wrong arguments, fails the call.
class Station final : public RemoteServer {
 public:
  // `name` is the station's "NetName" in the host's dictionary.
  explicit Station(std::string name, std::string order = {});

  // The current order as XML, as the cashier leaves it and sees it.
  void PutOrder(std::string order);
  std::string Order() const;
  // How many times "SetCurrentOrder" has taken effect.
  size_t OrdersReceived() const;

 private:
  tramex::Reply Serve(const tramex::Call& call);

  mutable std::mutex mutex_;
  std::string order_;
  size_t orders_received_ = 0;
};

}  // namespace quib::sim
