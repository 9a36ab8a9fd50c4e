// The pricing road through the built library, beside one pugixml parse and write of the same order.
// The log is off, the thread is a trusted one, and the host and the card server give prepared
// answers, so nearly all the time is the module's.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "bench/support/ratios.h"
#include "bench/support/sample_order.h"
#include "runtime/exceptions.h"
#include "sim/host/calc_order.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tasker32/control.h"

namespace quib::bench {
namespace {

constexpr int kSmall = 50;
constexpr int kLarge = 5000;

// The module's instances, by their discount mode.
constexpr int kByOrder = 1;
constexpr int kByDish = 2;

// What one benchmark replays: the order, the instance that prices it, and the two answers recorded
// for it, so that nobody calculates them inside the timed loop. The host's answer stays empty for
// kByDish.
struct Pricing {
  std::string order;
  int instance;
  std::string host_answer;
  std::string service_answer;
};

struct StringWriter final : pugi::xml_writer {
  // pugixml hands the text over in pieces, so each is appended.
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

pugi::xml_document Parse(const std::string& xml) {
  pugi::xml_document document;
  Require(document.load_buffer(xml.data(), xml.size()), "the order parses");
  return document;
}

void ParseAndWrite(benchmark::State& state) {
  const std::string order = SampleOrder(kSmall);
  for (auto _ : state) {
    StringWriter writer;
    Parse(order).save(writer);
    benchmark::DoNotOptimize(writer.text);
  }
}

double Sum(const std::string& order, const std::string& amounts) {
  return pugi::xpath_query(("sum(" + amounts + ")").c_str()).evaluate_number(Parse(order));
}

// Ann gets 10% off, and the sample's amounts divide by ten.
void RequirePriced(const std::string& order, const std::string& priced) {
  // A dish that already has a discount holds its amount after it, and discounts are negative, so
  // subtracting them restores the gross: 8100 - (-900) = 9000. The new discount of -900 times -10
  // is 9000 again. The sums are whole numbers, which doubles of this size compare exactly.
  const double gross = Sum(order, "//Dish/@amount") - Sum(order, "//Dish/Discount/@amount");
  Require(gross > 0 && Sum(priced, "//Discount/@amount") * -10 == gross, "the order is priced");
}

class PricingBench {
 public:
  PricingBench() {
    // The host must know every ident that SampleOrder can draw, 1000001 to 1000200.
    for (int item = 0; item < kMenuSize; ++item) {
      restaurant_.host().SetItem(sim::kMenuItems,
                                 {.ident = kFirstDishId + item, .group = sim::kFoodGroup.ident});
    }
    restaurant_.Attach(kByDish, sim::DiscountMode::kDish);
  }

  void Register(const std::string& name, std::string order, int instance) {
    // Record prices the order once here, at registration, and the closure keeps the result. It
    // also keeps this, so the bench must outlive the run.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [this, pricing = Record(std::move(order), instance)](
                                     benchmark::State& state) { Replay(pricing, state); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }

  std::string Price(const std::string& order, int instance) const {
    return restaurant_.Price(order, sim::kAnnsCard, instance);
  }

 private:
  Pricing Record(std::string order, int instance) {
    Pricing pricing{std::move(order), instance};
    restaurant_.host().SetXmlHandler([&](std::string_view query) {
      return pricing.host_answer = sim::CalcOrder(restaurant_.host(), query);
    });
    Price(pricing.order, instance);
    // The handler refers to the local pricing, so it must be gone before this returns.
    restaurant_.host().SetXmlHandler(nullptr);
    // kByOrder must have asked the host and kByDish must not have; otherwise the replay would
    // measure another road.
    Require(pricing.host_answer.empty() == (instance == kByDish), "the host calculates the order");
    pricing.service_answer =
        sim::DiscountService(sim::DiscountRules())(restaurant_.server().LastReceipt());
    return pricing;
  }

  void Replay(const Pricing& pricing, benchmark::State& state) {
    // The benchmarks registered here share one restaurant and are interleaved, so each run first
    // puts its own answers in place. The check then prices once outside the timed loop.
    restaurant_.host().SetXmlHandler([&](std::string_view) { return pricing.host_answer; });
    restaurant_.server().PrepareAnswer(pricing.service_answer);
    RequirePriced(pricing.order, Price(pricing.order, pricing.instance));
    for (auto _ : state) benchmark::DoNotOptimize(Price(pricing.order, pricing.instance));
  }

  sim::Restaurant restaurant_;
};

std::string NameOf(const std::string& shape, int lines) {
  return shape + '_' + std::to_string(lines);
}

Ratio Growth(const std::string& shape) {
  // Time per line of the large order over that of the small one. If 50 lines take 1 ms and 5000
  // take 150 ms, that is 30 us over 20 us, or 1.50; a linear cost gives about 1.
  return {shape + "_growth", {NameOf(shape, kLarge), kLarge}, {NameOf(shape, kSmall), kSmall}};
}

int Run(int argc, char** argv) {
  PricingBench bench;
  for (const int lines : {kSmall, kLarge}) {
    const std::string order = SampleOrder(lines);
    bench.Register(NameOf("pricing", lines), order, kByOrder);
    // The second argument puts all the lines in one session instead of ten in each.
    bench.Register(NameOf("one_session", lines), SampleOrder(lines, lines), kByOrder);
    // Every line has a discount to be taken off, and gets a new one.
    bench.Register(NameOf("dish_repricing", lines), bench.Price(order, kByDish), kByDish);
  }
  benchmark::RegisterBenchmark("pugixml", ParseAndWrite)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);

  const std::vector<Ratio> ratios = {
      {"pricing_vs_pugixml", {NameOf("pricing", kSmall)}, {"pugixml"}},
      Growth("pricing"),
      Growth("one_session"),
      Growth("dish_repricing")};
  int exit_code = 0;
  sim::tasker32::RunOnTrustedThread([&] { exit_code = RunAndCompare(argc, argv, ratios); });
  return exit_code;
}

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) { return quib::bench::Run(argc, argv); }
