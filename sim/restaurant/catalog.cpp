/*
 * Supplies one consistent set of data for the host, the card server and the discount service, with
 * an order and checks to try them on. Idents and codes tie the parts together: a card's discount
 * is one entered in the host's dictionary, and the discount rules are keyed by card code. The line
 * numbers of the typical order reappear in Ann's check, so a change to one calls for the same
 * change in the other. FillHost writes into the host; the other functions build plain values and
 * keep no state.
 */
#include "sim/restaurant/catalog.h"

#include <optional>
#include <utility>

#include "runtime/exceptions.h"

namespace quib::sim {
namespace {

// Sets Status and Name last, over anything passed under those keys. A `group` of nullopt leaves
// the item outside any group.
DictionaryItem Active(Named name, std::optional<int32_t> group, Properties properties = {}) {
  properties["Status"] = 3;
  properties["Name"] = name.name;
  return {name.ident, name.code, group, std::move(properties)};
}

void FillMenu(Host& host) {
  host.SetGroup(kMenuGroups, Active(kFoodGroup, {}));
  host.SetGroup(kMenuGroups, Active(kDrinksGroup, {}));
  host.SetItem(kMenuItems, Active(kSoup, kFoodGroup.ident, {{"Price", 1200}}));
  host.SetItem(kMenuItems, Active(kSteak, kFoodGroup.ident, {{"Price", 4500}}));
  host.SetItem(kMenuItems, Active(kTea, kDrinksGroup.ident, {{"Price", 350}}));
  // Has no Price of its own; Bob's rule names 3000 for it.
  host.SetItem(kMenuItems, Active(kFish, kFoodGroup.ident, {{"OpenPrice", 1}}));
  host.SetItem(kMenuItems, Active(kDessert, kFoodGroup.ident, {{"Price", 800}}));
  host.SetItem(kMenuItems, Active(kLunch, {}));
}

void FillDiscounts(Host& host) {
  host.SetGroup(kDiscountGroups, Active(kChargesGroup, {}));
  host.SetItem(kDiscounts, Active(kLoyaltyDiscount, {}));
  host.SetItem(kDiscounts, Active(kStaffDiscount, {}, {{"TaxDishType", 0}}));
  host.SetItem(kDiscounts, Active(kServiceCharge, kChargesGroup.ident, {{"TaxDishType", 2}}));
  host.SetItem(kBonusTypes, {.ident = kPointsBonus});
}

// These items are written without Active, so they carry neither Status nor Name. Cash has no
// MInterface, which sets it apart from the module's two currencies.
void FillCurrencies(Host& host) {
  host.SetItem(kCurrencies, {.ident = kCash});
  host.SetItem(kCurrencies, {.ident = kCardMoney, .properties = {{"MInterface", kInterfaceId}}});
  // The default sub-account is 1, so this currency has to name its own.
  host.SetItem(kCurrencies, {.ident = kCardGifts,
                             .properties = {{"MInterface", kInterfaceId}, {"OBSubAccount", 2}}});
}

}  // namespace

void FillHost(Host& host) {
  host.SetSystemParameter("#SYS#HolderId", kInterfaceId);
  host.SetSystemParameter("#SYS#RestautantCode", kRestaurantCode);
  host.SetSystemParameter("OBDefaultSubAccount", 1);
  host.SetItem(kStations, Active(kTill, {}, {{"NetName", kStationName}}));
  FillMenu(host);
  FillDiscounts(host);
  FillCurrencies(host);
}

// Ann's 15000 is 150.00, and the 2000 in `sub_sums` is her 20.00 for gifts. Any code outside these
// three throws.
Card KnownCard(int64_t code) {
  switch (code) {
    case kAnnsCard:
      return {.code = code,
              .holder = "Ann",
              .discount = kLoyaltyDiscount.code,
              .max_sum = 15000,
              .amount = 15000,
              .account = kAnnsAccount,
              .sub_sums = {2000},
              .screen_message = "Welcome back, Ann",
              .print_message = "Thank you, Ann"};
    case kBobsCard:
      return {.code = code,
              .holder = "Bob",
              .discount = kLoyaltyDiscount.code,
              .max_sum = 5000,
              .amount = 5000,
              .max_disc = 4000,
              .account = kBobsAccount};
    case kLockedCard:
      return {.code = code, .holder = "Eve", .lock = 18, .why_lock = "Lost", .account = 503};
    default: throw Exception("The restaurant knows no such card");
  }
}

// The locked card has no entry. Bob's ceiling of 40.00 is not here but in his card's `max_disc`.
// His gift is priced at 800, the dessert's price in the menu, so the two should change together.
std::map<int64_t, DiscountRule> DiscountRules() {
  return {{kAnnsCard, {.percent = 10}},
          {kBobsCard,
           {.percent = 20,
            .open_prices = {{kFish.code, 3000}},
            .gifts = {{.item_code = kDessert.code, .price = 800}}}}};
}

// Quantities are in thousandths: 2000 is two soups, and 2 x 1200 = 2400. The amounts add up to
// 2400 + 4500 + 700 = 7600.
std::string TypicalOrder() {
  return R"(<Order>
  <Session uni="1">
    <Dish id="101" uni="2" code="1" name="Soup" quantity="2000" price="1200" amount="2400"/>
    <Dish id="102" uni="3" code="2" name="Steak" quantity="1000" price="4500" amount="4500"/>
    <Dish id="103" uni="4" code="3" name="Tea" quantity="2000" price="350" amount="700"/>
  </Session>
</Order>
)";
}

// The card's code goes in as text here, while CardPayment passes it as a number.
CheckLine LoyaltyLine(int32_t uni, int64_t card, int32_t account, int64_t amount) {
  constexpr int kFromInterface = 5;
  return {.dictionary = kDiscounts,
          .ident = kLoyaltyDiscount.ident,
          .uni = uni,
          .properties = {{"ChargeSource", kFromInterface},
                         {"MInterface", kInterfaceId},
                         {"CardCode", std::to_string(card)},
                         {"AccountIdent", account},
                         {"CalcAmount", amount}}};
}

PayLine CardPayment(int32_t currency, int64_t card, int32_t account, int64_t sum) {
  constexpr int kByCard = 3;
  return {.currency = currency,
          .properties = {{"PayLineType", kByCard},
                         {"CardNum", card},
                         {"AccountIdent", account},
                         {"OriginalSum", sum}}};
}

// Nothing checks `paid` against `discount` or the dishes, so the caller must keep them in step.
Check AnnsCheck(int32_t number, int64_t discount, int64_t paid) {
  constexpr int64_t kMsPerHour = 3'600'000;
  CheckLine loyalty = LoyaltyLine(5, kAnnsCard, kAnnsAccount, discount);
  loyalty.properties["BonusType"] = kPointsBonus;
  // A bonus of 5% is paid / 20: 6840 gives 342. VAT at 20% is already inside the sum, so it is
  // 20/120 or 1/6 of it: 6840 gives 1140. Both divisions drop the remainder.
  const PayBinding binding{.discount_parts = {{{"DiscLineUNI", 5}, {"BonusSum", paid / 20}}},
                           .taxes = {{{"Sifr", 1}, {"TaxRate", 2000}, {"Sum", paid / 6}}}};
  // The time is 19:00 on day 45000, in milliseconds counted from day 0.
  return {.station = kTill.ident,
          .time_ms = (45000 * 24 + 19) * kMsPerHour,
          .properties = {{"CheckNum", number}},
          .sessions = {{.lines = {{.ident = kSoup.ident, .uni = 2},
                                  {.ident = kSteak.ident, .uni = 3},
                                  {.ident = kTea.ident, .uni = 4},
                                  loyalty}}},
          .pay_lines = {CardPayment(kCardMoney, kAnnsCard, kAnnsAccount, paid)},
          .currency_lines = {
              {.currency = kCardMoney, .properties = {{"BasicSum", paid}}, .bindings = {binding}}}};
}

// 10% of the order's 7600 is 760, which leaves 7600 - 760 = 6840 to pay.
Check TypicalCheck() { return AnnsCheck(15, -760, 6840); }

}  // namespace quib::sim
