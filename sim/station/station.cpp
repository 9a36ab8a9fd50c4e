/*
 * Keeps one current order, which the test reads and replaces directly and the module by remote
 * calls. Both ways take the same lock, so neither sees an order half written.
 */
#include "sim/station/station.h"

#include <utility>

#include "platform/exception.h"

namespace quib::sim {

Station::Station(std::string name, std::string order)
    : RemoteServer(std::move(name), [this](const tramex::Call& call) { return Serve(call); }),
      order_(std::move(order)) {}

void Station::PutOrder(std::string order) {
  const std::lock_guard lock(mutex_);
  order_ = std::move(order);
}

std::string Station::Order() const {
  const std::lock_guard lock(mutex_);
  return order_;
}

size_t Station::OrdersReceived() const {
  const std::lock_guard lock(mutex_);
  return orders_received_;
}

tramex::Reply Station::Serve(const tramex::Call& call) {
  const std::lock_guard lock(mutex_);
  if (call.function == "GetCurrentOrder" && call.arguments.empty()) {
    return {.results = {tramex::Value::Text(order_)}};
  }
  // Null unless there is exactly one argument and it is text.
  const std::string* order = call.arguments.size() == 1 ? call.arguments[0].text() : nullptr;
  // Throws before anything changes, so a refused call leaves the order and the count as they were.
  // "GetCurrentOrder" with arguments ends up here too.
  if (call.function != "SetCurrentOrder" || order == nullptr) {
    throw Exception("The station has no function " + call.function + " with such arguments");
  }
  order_ = *order;
  ++orders_received_;
  return {};
}

}  // namespace quib::sim
