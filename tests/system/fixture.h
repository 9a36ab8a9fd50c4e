// What the tests of the built library share. They know it only by its exports.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/abi.h"
#include "sim/restaurant/restaurant.h"
#include "tests/support/support.h"

namespace quib::test {

using Lines = std::vector<std::string>;

// Runs each test against a card server of every generation, by its protocol level.
class SystemTest : public testing::TestWithParam<int> {
 protected:
  // Ends the restaurant before, if any. The offer in `options` gives way to the test's level.
  void Open(sim::RestaurantOptions options = {});
  // The module must hold nothing of the host's but its callback, and have kept the protocol.
  void TearDown() override;

  int level() const { return GetParam(); }
  sim::Restaurant& restaurant() { return restaurant_.value(); }
  sim::Host& host() { return restaurant().host(); }
  sim::CardServer& server() { return restaurant().server(); }
  sim::Station& station() { return restaurant().station(); }
  const sim::Instance& instance(int number = 1) { return restaurant().instance(number); }

  std::string Price(std::string order, int64_t card = sim::kAnnsCard, int number = 1) {
    return restaurant().Price(std::move(order), card, number);
  }
  // Describes what the pricing raises, and expects the host's order to be as it was.
  ExceptionDescription FailedPricing(const std::string& order, const std::string& card = "1001");

 private:
  std::optional<sim::Restaurant> restaurant_;
};

#define QUIB_AT_EVERY_LEVEL(suite)                                    \
  INSTANTIATE_TEST_SUITE_P(Level, suite, testing::Values(20, 23, 31), \
                           testing::PrintToStringParamName())

// A document as the module writes it, from a literal with bare line feeds and two blanks for a tab.
std::string Written(std::string_view literal);
// The typical order, priced for Ann in order-discount mode.
std::string AnnsPricedOrder();
// `text` with the first `from` replaced. Fails the test when there is none.
std::string Replaced(std::string text, std::string_view from, std::string_view to);

// A copy of the built library beside it, under a name of its own, while this lives.
class LibraryCopy {
 public:
  LibraryCopy();
  LibraryCopy(const LibraryCopy&) = delete;
  LibraryCopy& operator=(const LibraryCopy&) = delete;
  ~LibraryCopy();

  // Without the extension, as a Module takes it.
  const std::string& name() const { return name_; }
  std::string file() const { return name_ + kExtension; }
  // The path of a file in the library's folder.
  static std::string Beside(const std::string& file);

  static constexpr const char* kExtension = platform::kIsWin32 ? ".dll" : ".so";

 private:
  std::string name_;
};

// The answer code of a card server that gives no access to a card. Alone, it answers a card query
// with a cleared card and raises nothing.
inline constexpr uint8_t kNoAccess = 4;

// An answer to a card query that raises nothing, but holds too little of the card to use, and the
// error that the module makes of it where it needs the card.
struct UnseenCard {
  sim::Fault fault;
  std::string refusal;
};
// The code 4 alone, and a card cut short after its holder's name and lock.
std::vector<UnseenCard> UnseenCards();

// Fails the first card query, as `fault` does, and serves the rest, or fails them as `then` does.
void FailFirstCardQuery(sim::CardServer& server, sim::Fault fault,
                        std::optional<sim::Fault> then = {});
// Fails each call among the next `calls` that asks for `request` (RequestOf), as `fault` does, and
// serves the others.
void FailRequests(sim::CardServer& server, const std::string& request, const sim::Fault& fault,
                  size_t calls);
// The same for card queries.
void FailCardQueries(sim::CardServer& server, const sim::Fault& fault, size_t calls = 4);
// For FailCall: a packet is served, and its answer ends after its code and `statuses` statuses.
// Any other request is served as usual.
sim::Fault PacketAnswerEndsAfter(size_t statuses);
// An active discount of the host whose user code is 0: the code of a card that came back cleared.
sim::DictionaryItem DiscountOfCodeZero();

// What a call asks for, at any level: "handshake", "level", "card", "message", "print message",
// "image", "discount level", "receipt", "packet", or the name of a station's function.
std::string RequestOf(const sim::tramex::Call& call);
// The remote calls that `action` causes.
std::vector<sim::tramex::Call> CallsOf(const std::function<void()>& action);
Lines RequestsOf(const std::function<void()>& action);

}  // namespace quib::test
