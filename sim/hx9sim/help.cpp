/*
 * Prints the usage and commands, then tables of the cards, the menu and the discounts. PrintHelp
 * fills a Host of its own and reads the dishes and discounts out of it, so the help follows the
 * restaurant's data; the cards come from the known cards and their discount rules, with the host
 * supplying dish names. ItemTable serves both dictionaries and takes the text of its last column
 * from the function passed to it.
 */
#include "sim/hx9sim/help.h"

#include <optional>
#include <ostream>
#include <string>

#include "runtime/format.h"
#include "sim/hx9sim/command_line.h"
#include "sim/hx9sim/table.h"
#include "sim/restaurant/catalog.h"

namespace quib::sim {
namespace {

// The text begins and ends with a line break, which puts a blank line after the usage and, with
// the break printed behind it, one before the cards. Format fills the four %d in the order of its
// list.
constexpr std::string_view kCommands = R"(
Without arguments, plays one visit to a simulated restaurant against the built module.
"price" prints the order of that file as the module prices it; try examples/order.xml.

   --card N      the guest's card (default %d)
   --mode order  one discount for the whole order (default); the host works out amounts
   --mode dish   a discount under each dish; the order must give each dish's "amount"
   --protocol N  the card server's protocol level, %d to %d (default %d)

Each line of an order needs an "id" and a "code" from below, and a "uni" of its own.
Prices and amounts are in hundredths, quantities in thousandths.
)";

// An item without a name as text raises here, since value() is then called on an empty optional.
std::string NameOf(const Object& item) { return AsText(Find(item.properties, "Name")).value(); }

bool Has(const Object& item, const char* flag) {
  // A missing flag, or one that is no number, counts as not set.
  return AsInteger(Find(item.properties, flag)).value_or(0) != 0;
}

std::string DishName(const Host& host, int32_t code) {
  for (const Object* dish : host.Items(kMenuItems)) {
    if (dish->code == code) return NameOf(*dish);
  }
  throw Exception("A discount rule names a dish that is not on the menu");
}

std::string Benefits(const Host& host, const Card& card) {
  if (card.lock != 0) return "nothing: the card is locked";
  const DiscountRule rule = DiscountRules()[card.code];
  std::string text = std::to_string(rule.percent) + "% off";
  for (const auto& [code, price] : rule.open_prices) {
    text += ", " + DishName(host, code) + " at " + Money(price);
  }
  for (const Gift& gift : rule.gifts) text += ", a free " + DishName(host, gift.item_code);
  return text;
}

Table CardTable(const Host& host) {
  Table table("lll", {"Card", "Holder", "Gets"});
  for (const int64_t code : kKnownCards) {
    const Card card = KnownCard(code);
    table.Add({std::to_string(code), card.holder, Benefits(host, card)});
  }
  return table;
}

std::string PriceOf(const Object& dish) {
  const std::optional<int64_t> price = AsInteger(Find(dish.properties, "Price"));
  // A fixed price wins over the OpenPrice flag.
  if (price) return Money(*price);
  return Has(dish, "OpenPrice") ? "open: the order or the card sets it" : "as the order gives it";
}

std::string FateOf(const Object& discount) {
  // The module's own discount is recognised by its ident before any flag is looked at.
  if (discount.ident == kLoyaltyDiscount.ident) return "is the module's own: written anew";
  return Has(discount, "TaxDishType") ? "is a charge: kept as it is" : "gives way to the card's";
}

Table ItemTable(const Host& host, int32_t dictionary, const char* title, const char* last_column,
                std::string (*describe)(const Object&)) {
  Table table("rrll", {"id", "code", title, last_column});
  for (const Object* item : host.Items(dictionary)) {
    table.Add(
        {std::to_string(item->ident), std::to_string(item->code), NameOf(*item), describe(*item)});
  }
  return table;
}

}  // namespace

void PrintHelp(std::ostream& out) {
  Host host;
  FillHost(host);
  // Taken from the struct itself, so the printed defaults are those that parsing starts from.
  const PriceCommand defaults;
  out << kUsage
      << Format(kCommands, {defaults.card, kOldestProtocol, kNewestProtocol, defaults.protocol})
      << '\n'
      << CardTable(host) << '\n'
      << ItemTable(host, kMenuItems, "Dish", "Price", PriceOf) << '\n'
      << ItemTable(host, kDiscounts, "Discount", "In an order, it", FateOf);
}

}  // namespace quib::sim
