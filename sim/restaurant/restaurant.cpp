/*
 * Wires a host, a card server, a station and the module together, and prices orders through an
 * attached instance. The constructor fills the host and the server first and configures each
 * instance before attaching it, so the data is in place when an instance starts.
 */
#include "sim/restaurant/restaurant.h"

#include <utility>

#include "sim/tasker32/control.h"

namespace quib::sim {

Restaurant::Restaurant(RestaurantOptions options)
    : options_(std::move(options)),
      server_(kCardServerName, options_.offer),
      station_(kStationName),
      module_(host_, options_.module_name) {
  FillHost(host_);
  for (const int64_t card : kKnownCards) server_.PutCard(KnownCard(card));
  server_.SetService(DiscountService(DiscountRules()));
  for (int number = 1; number <= options_.instances; ++number) {
    Configure(number);
    Attach(number);
  }
}

Restaurant::~Restaurant() {
  // Instances go while the module is still loaded. The wait then lets the tasks leave its code
  // before the members' destruction unloads it.
  instances_.clear();
  tasker32::WaitUntilIdle();
}

void Restaurant::Configure(int number) {
  host_.SetOwnParameter(number, kServerNameParameter, kCardServerName);
  host_.SetOwnParameter(number, kLogPathParameter, options_.log_path);
  host_.SetOwnParameter(number, kDiscountCodeParameter, options_.discount_code);
  host_.SetOwnParameter(number, kModeParameter, static_cast<int>(options_.mode));
}

const Instance& Restaurant::Attach(int number) {
  // The new instance is attached before it replaces an old one of the same number.
  return instances_.insert_or_assign(number, module_.Attach(number)).first->second;
}

const Instance& Restaurant::Attach(int number, DiscountMode mode) {
  Configure(number);
  // Must follow Configure, which writes the options' mode.
  host_.SetOwnParameter(number, kModeParameter, static_cast<int>(mode));
  return Attach(number);
}

std::string Restaurant::Price(std::string order, int64_t card, int number) const {
  SimpleTransactionRequest request{
      .station = kTill.ident, .card = std::to_string(card), .order = std::move(order)};
  // The priced order comes back in the request itself. A number that is not attached makes
  // `instance` throw.
  const int32_t result = instance(number).SimpleTransaction(request);
  if (result != 0) throw Exception("The module answered " + std::to_string(result));
  return std::move(request.order);
}

}  // namespace quib::sim
