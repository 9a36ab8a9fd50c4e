// What the simulated restaurant sells and whom it knows. Sums are in hundredths.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/card_server/card.h"
#include "sim/discount_service/discount_service.h"
#include "sim/host/description.h"
#include "sim/host/host.h"

namespace quib::sim {

inline constexpr char kCardServerName[] = "CARDS";
inline constexpr char kStationName[] = "TILL";
inline constexpr int32_t kInterfaceId = 77;  // Marks the module's discounts and currencies.
inline constexpr int32_t kRestaurantCode = 12;

// An item of a host dictionary: the host names it by its ident, people by its code.
struct Named {
  int32_t ident;
  int32_t code;
  const char* name = "";
};

inline constexpr Named kTill{5, 3};

inline constexpr Named kFoodGroup{11, 110};
inline constexpr Named kDrinksGroup{12, 120};
inline constexpr Named kSoup{101, 1, "Soup"};          // 12.00
inline constexpr Named kSteak{102, 2, "Steak"};        // 45.00
inline constexpr Named kTea{103, 3, "Tea"};            // 3.50
inline constexpr Named kFish{104, 4, "Fish"};          // Has an open price.
inline constexpr Named kDessert{105, 5, "Dessert"};    // 8.00
inline constexpr Named kLunch{106, 6, "Lunch combo"};  // In no group.

inline constexpr Named kChargesGroup{21, 210};
inline constexpr Named kLoyaltyDiscount{31, 9, "Loyalty discount"};  // The module's own.
inline constexpr Named kStaffDiscount{32, 8, "Staff discount"};
inline constexpr Named kServiceCharge{33, 7, "Service charge"};

inline constexpr int32_t kPointsBonus = 41;

inline constexpr int32_t kCash = 1;
inline constexpr int32_t kCardMoney = 2;  // A card's default sub-account.
inline constexpr int32_t kCardGifts = 3;  // Its sub-account 2.

// Gets 10%. May pay 150.00, and 20.00 in gifts.
inline constexpr int64_t kAnnsCard = 1001;
inline constexpr int32_t kAnnsAccount = 501;
// Gets 20% up to 40.00, fish at 30.00 and a free dessert. May pay 50.00.
inline constexpr int64_t kBobsCard = 1002;
inline constexpr int32_t kBobsAccount = 502;
inline constexpr int64_t kLockedCard = 1003;
inline constexpr int64_t kKnownCards[] = {kAnnsCard, kBobsCard, kLockedCard};

// Enters the dictionaries and the system parameters.
void FillHost(Host& host);
// For Ann's, Bob's or the locked card.
Card KnownCard(int64_t code);
std::map<int64_t, DiscountRule> DiscountRules();

// Two soups, a steak and two teas: 76.00.
std::string TypicalOrder();

// A line of the module's discount on a check; `amount` is negative.
CheckLine LoyaltyLine(int32_t uni, int64_t card, int32_t account, int64_t amount);
PayLine CardPayment(int32_t currency, int64_t card, int32_t account, int64_t sum);
// A check that Ann pays with her card, after a `discount` that is negative. What she pays includes
// VAT at 20%, and earns a bonus of 5%.
Check AnnsCheck(int32_t number, int64_t discount, int64_t paid);
// Check 15, which closes the typical order for Ann: 7.60 off, 68.40 paid with the card, of which
// 11.40 is VAT at 20%, and a bonus of 3.42.
Check TypicalCheck();

}  // namespace quib::sim
