// An instance's settings, all of which come from the host.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host_access.h"

namespace quib {

// A host may give any other value too. That writes one order discount, but without having the host
// calculate the order first.
enum TDiscountMode : uint8_t {
  dmOrderDiscount = 0,
  dmDishDiscount = 1,
};

// Read once, before the host gets the instance. Only DiscountID changes afterwards.
struct Settings {
  static constexpr int32_t kDiscountFromCard = 0;
  static constexpr int32_t kNoSuchDiscount = -1;

  std::string SendAddr;  // The card server's network name.
  int32_t Timeout = 0;   // Of every remote call, in milliseconds.
  int32_t IntfID = 0;    // Marks this interface's discounts and currencies in an order.
  int32_t RestCode = 0;
  TDiscountMode Mode = dmOrderDiscount;
  // The ident of the discount that the module writes. kDiscountFromCard until the first card that
  // is priced tells it.
  std::atomic<int32_t> DiscountID = kDiscountFromCard;
  // The discount code names no active discount. Idents are signed, so DiscountID cannot tell.
  bool DiscountCodeUnknown = false;
};

// Reads all but RestCode, and names the log file.
void ReadSettings(const HostAccess& host, Settings& settings);

// What is wrong with the settings, in the host's words for them; empty when nothing is.
std::string_view SettingsComplaint(const Settings& settings);

}  // namespace quib
