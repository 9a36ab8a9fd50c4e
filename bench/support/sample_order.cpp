/*
 * Builds a repeatable XML order for the benchmarks. SampleOrder runs through the lines, opening
 * and closing sessions by line number, and Dish draws an item and a quantity for each from one
 * generator that is passed along by reference. Attribute values are inserted as they stand, so
 * they must already be escaped.
 */
#include "bench/support/sample_order.h"

#include <array>
#include <random>

namespace quib::bench {
namespace {

constexpr std::array kDishNames = {
    "Grilled salmon with lemon butter", "Mushroom soup of the house",
    "Fish &amp; chips, large plate",    "Double espresso with cold water",
    "Green salad with goat cheese",     "Apple pie with vanilla cream"};

std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + '"';
}

std::string Attribute(const char* name, int value) {
  return Attribute(name, std::to_string(value));
}

// The two draws are separate statements, which fixes their order. Item 3 with 2 pieces gives id
// 1000004, price 10050, quantity 2000 and amount 20100.
std::string Dish(int uni, std::minstd_rand& random) {
  const int item = static_cast<int>(random() % kMenuSize);
  const int pieces = 1 + static_cast<int>(random() % 3);
  const int price = 9000 + item * 350;
  return "\r\n\t\t<Dish" + Attribute("id", kFirstDishId + item) + Attribute("uni", uni) +
         Attribute("code", 100 + item) +
         Attribute("name", kDishNames.at(static_cast<size_t>(item) % kDishNames.size())) +
         Attribute("quantity", pieces * 1000) + Attribute("price", price) +
         Attribute("amount", pieces * price) + "/>";
}

}  // namespace

std::string SampleOrder(int lines, int per_session) {
  std::minstd_rand random;  // Unseeded: the same order every time.
  std::string order = "<Order visit=\"700001\" orderIdent=\"256\">";
  for (int line = 0; line < lines; ++line) {
    if (line % per_session == 0) {
      order += "\r\n\t<Session" + Attribute("sessionID", 1 + line / per_session) +
               Attribute("printTime", "2026-03-14T19:05:00") + ">";
    }
    order += Dish(line + 1, random);
    // With 25 lines at 10 to a session, sessions close after 10, 20 and, as the last line, 25.
    if ((line + 1) % per_session == 0 || line + 1 == lines) order += "\r\n\t</Session>";
  }
  return order + "\r\n</Order>";
}

}  // namespace quib::bench
