// The module at work in a restaurant: a host, a card server and a station, all set up from the
// catalog.
//
//   Restaurant restaurant({.offer = {.level = 21}, .mode = DiscountMode::kDish});
//   const std::string priced = restaurant.Price(TypicalOrder(), kAnnsCard);
//   restaurant.instance().CheckTransaction(TypicalCheck());
//   restaurant.server().Entries();
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sim/card_server/card_server.h"
#include "sim/host/module.h"
#include "sim/restaurant/catalog.h"
#include "sim/station/station.h"

namespace quib::sim {

enum class DiscountMode : uint8_t { kOrder, kDish };

// The numbers of an instance's own parameters.
inline constexpr int32_t kServerNameParameter = 0;
inline constexpr int32_t kLogPathParameter = 2;
inline constexpr int32_t kDiscountCodeParameter = 3;
inline constexpr int32_t kModeParameter = 4;
inline constexpr int32_t kTimeoutParameter = 5;

struct RestaurantOptions {
  ProtocolOffer offer;
  DiscountMode mode = DiscountMode::kOrder;
  std::string log_path;                           // Empty for no log.
  int32_t discount_code = kLoyaltyDiscount.code;  // 0 leaves it to the first card.
  int instances = 1;                              // Attached at once, and numbered from 1.
  std::string module_name = "QUIB";
};

// One at a time in a process, as the servers' names are fixed.
class Restaurant {
 public:
  explicit Restaurant(RestaurantOptions options = {});
  Restaurant(const Restaurant&) = delete;
  Restaurant& operator=(const Restaurant&) = delete;
  // Lets the instances go and unloads the module. No call may be under way.
  ~Restaurant();

  Host& host() { return host_; }
  CardServer& server() { return server_; }
  Station& station() { return station_; }
  Module& module() { return module_; }
  const Instance& instance(int number = 1) const { return instances_.at(number); }

  // Gives an instance number the parameters of the options, which may be changed before Attach.
  void Configure(int number);
  // These three must not overlap with any other thread's use of `instance` or `Price`.
  const Instance& Attach(int number);
  // Configures it first, for a mode of its own.
  const Instance& Attach(int number, DiscountMode mode);
  void Detach(int number) { instances_.erase(number); }

  // The order as priced at the station, by a simple transaction that posts nothing.
  std::string Price(std::string order, int64_t card, int number = 1) const;

 private:
  const RestaurantOptions options_;
  Host host_;
  CardServer server_;
  Station station_;
  Module module_;
  std::map<int, Instance> instances_;
};

}  // namespace quib::sim
