// The input is an order, then a form feed and the discount service's answer. Without a form feed
// the simulated service answers. The built library prices the order in both discount modes: it may
// refuse, but then the order must be as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/no_destructor.h"
#include "runtime/exceptions.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tasker32/control.h"
#include "xml/xml.h"

namespace quib {
namespace {

sim::Restaurant& TheRestaurant() {
  static NoDestructor<sim::Restaurant> restaurant;
  return *restaurant;
}

void RequireNoPendingDiscount(const TXmlNode& node) {
  for (int32_t i = 0; i < node.Get_AttrCount(); ++i) {
    Require(node.Get_AttrName(i) != "discountDto", "the host never sees a pending discount");
  }
  for (const IXmlNode& child : node.Children()) RequireNoPendingDiscount(*child);
}

void Price(const sim::Instance& instance, std::string_view order) {
  sim::SimpleTransactionRequest request{.station = sim::kTill.ident,
                                        .card = std::to_string(sim::kBobsCard),
                                        .order = std::string(order)};
  try {
    Require(instance.SimpleTransaction(request) == ierOk, "a call that returns has succeeded");
  } catch (const ForeignException& refusal) {
    Require(refusal.ClassName() != "AssertionError", refusal.Message());
    Require(request.order == order, "a failure leaves the order untouched");
    return;
  }
  Require(request.order.empty() == order.empty(), "no order is emptied or made up");
  if (!order.empty()) RequireNoPendingDiscount(*LoadXmlDocumentFromXML(request.order));
}

void PriceInBothModes(std::string_view input) {
  sim::Restaurant& restaurant = TheRestaurant();
  const size_t split = input.find('\f');
  if (split == std::string_view::npos) {
    restaurant.server().SetService(sim::DiscountService(sim::DiscountRules()));
  } else {
    restaurant.server().PrepareAnswer(std::string(input.substr(split + 1)));
  }

  const int64_t references = restaurant.host().LiveReferences();
  for (const int number : {1, 2}) Price(restaurant.instance(number), input.substr(0, split));
  Require(restaurant.host().LiveReferences() == references && restaurant.host().LiveStrings() == 0,
          "the host gets back all that it lent");
  Require(restaurant.server().Violations().empty(), "the protocol is kept");
}

}  // namespace
}  // namespace quib

// The library must be loaded by now, or its coverage would not count.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quib::TheRestaurant().Attach(2, quib::sim::DiscountMode::kDish);
  return 0;
}

// On a trusted thread, so that no remote call has to wait for another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quib::sim::tasker32::RunOnTrustedThread([&] {
    quib::PriceInBothModes({reinterpret_cast<const char*>(data), size});
  });
  return 0;
}
