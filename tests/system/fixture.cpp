/*
 * Gives the system tests a simulated restaurant to price in, along with faults and expected texts.
 * Open builds the restaurant, and TearDown checks what the module leaves behind, partly before and
 * partly after destroying it. The fault helpers wrap a fault in an interceptor that picks its
 * calls by RequestOf, and register it with the card server for a run of coming calls. RequestsOf
 * gives recorded calls the same names, so that tests can compare traffic across protocol levels.
 */
#include "tests/system/fixture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "platform/module.h"
#include "runtime/path.h"

namespace quib::test {

void SystemTest::Open(sim::RestaurantOptions options) {
  TearDown();
  options.offer = {.level = level(), .kernel_version = level() < 29 ? 1 : 14};
  restaurant_.emplace(std::move(options));
}

void SystemTest::TearDown() {
  // Open calls this as well as the test framework, so it must do nothing when there is no
  // restaurant.
  if (!restaurant_) return;
  EXPECT_EQ(server().Violations(), Lines());
  EXPECT_EQ(host().LiveStrings(), 0);
  EXPECT_LE(host().LiveReferences(), 1);
  // The server and host are reached through the restaurant, so their checks come first;
  // subscriptions are counted once it is gone.
  restaurant_.reset();
  EXPECT_EQ(sim::tramex::SubscriptionCount(), 0U);
}

ExceptionDescription SystemTest::FailedPricing(const std::string& order, const std::string& card) {
  sim::SimpleTransactionRequest request{.station = sim::kTill.ident, .card = card, .order = order};
  ExceptionDescription thrown = Thrown([&] { instance().SimpleTransaction(request); });
  // The call can rewrite the order in the request, so a failed one must leave the text as it was.
  EXPECT_EQ(request.order, order);
  return thrown;
}

std::string Written(std::string_view literal) {
  std::string text;
  while (!literal.empty()) {
    // Any two blanks become one tab, and a line feed gains a carriage return before it: a line
    // feed, two blanks and "<S" give "\r\n\t<S".
    const bool indents = literal.starts_with("  ");
    if (literal.front() == '\n') text += '\r';
    text += indents ? '\t' : literal.front();
    literal.remove_prefix(indents ? 2 : 1);
  }
  return text;
}

std::string AnnsPricedOrder() {
  // The dishes come to 2400 + 4500 + 700 = 7600, and the discount is a tenth of that.
  return Written(R"(
<Order>
  <Session uni="1">
    <Dish id="101" uni="2" code="1" name="Soup" quantity="2000" amount="2400"/>
    <Dish id="102" uni="3" code="2" name="Steak" quantity="1000" amount="4500"/>
    <Dish id="103" uni="4" code="3" name="Tea" quantity="2000" amount="700"/>
  </Session>
  <Session>
    <Discount id="31" amount="-760" cardCode="1001">
      <Interface id="77"/>
    </Discount>
  </Session>
</Order>)");
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // With no match, replace would throw at npos, so the text is returned unchanged after the
  // failure is recorded.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

LibraryCopy::LibraryCopy() : name_("Loyalty" + std::to_string(std::random_device()())) {
  WriteWholeFile(Beside(file()), ReadWholeFile(Beside(std::string("QUIB") + kExtension)));
}

LibraryCopy::~LibraryCopy() {
  std::error_code ignored;
  // The overload with an error code does not throw filesystem errors out of the destructor.
  std::filesystem::remove(Beside(file()), ignored);
}

std::string LibraryCopy::Beside(const std::string& file) {
  return std::string(FolderOf(platform::OwnModulePath())) + file;
}

void FailFirstCardQuery(sim::CardServer& server, sim::Fault fault, std::optional<sim::Fault> then) {
  // The interceptor is registered ten times, so its copies share one count through the pointer.
  auto cards = std::make_shared<int>(0);
  const auto first_card = [cards, fault, then](const sim::tramex::Call& call,
                                               const sim::tramex::Handler& serve) {
    // Once the first card query has been counted, `then` gets every later call in the run,
    // whatever it asks for.
    if (then && *cards > 0) return then->intercept(call, serve);
    if (RequestOf(call) == "card" && ++*cards == 1) return fault.intercept(call, serve);
    return serve(call);
  };
  for (size_t n = 1; n <= 10; ++n) server.FailCall(n, {fault.name, first_card});
}

void FailRequests(sim::CardServer& server, const std::string& request, const sim::Fault& fault,
                  size_t calls) {
  const sim::Fault those_only{
      fault.name,
      [request, fault](const sim::tramex::Call& call, const sim::tramex::Handler& serve) {
        return RequestOf(call) == request ? fault.intercept(call, serve) : serve(call);
      }};
  // Calls of other kinds use up the run too, so `calls` must allow for a handshake or level
  // request in between.
  for (size_t n = 1; n <= calls; ++n) server.FailCall(n, those_only);
}

void FailCardQueries(sim::CardServer& server, const sim::Fault& fault, size_t calls) {
  FailRequests(server, "card", fault, calls);
}

sim::Fault PacketAnswerEndsAfter(size_t statuses) {
  return {"a packet's answer ends after " + std::to_string(statuses) + " statuses",
          [statuses](const sim::tramex::Call& call, const sim::tramex::Handler& serve) {
            // The code comes before the statuses, hence the 1: for two statuses the answer is cut
            // to 3.
            return RequestOf(call) == "packet"
                       ? sim::Fault::CutShort(1 + statuses).intercept(call, serve)
                       : serve(call);
          }};
}

std::vector<UnseenCard> UnseenCards() {
  return {{sim::CardServer::AnswerCode(kNoAccess),
           R"(TVNERR(3813):: Server error "Unsufficient access level"(4))"},
          {sim::Fault::CutShort(6), "TVNERR(3815):WBX: Bad answer len for CQOneCard request"}};
}

sim::DictionaryItem DiscountOfCodeZero() {
  return {.ident = 36, .code = 0, .properties = {{"Status", 3}, {"Name", "Open discount"}}};
}

std::string RequestOf(const sim::tramex::Call& call) {
  static const std::map<int, std::string> by_command = {
      {2, "level"},           {5, "card"},     {18, "message"},
      {26, "image"},          {62, "receipt"}, {27, "print message"},
      {61, "discount level"}, {68, "packet"},  {194, "packet"}};
  static const std::map<std::string, std::string> by_function = {{"WBXGetMaxProtocol", "handshake"},
                                                                 {"WBXSetProtocol", "level"},
                                                                 {"WBXGetMsg", "message"},
                                                                 {"WBXGetImage", "image"}};
  if (call.function == "WBXAnyOperation") {
    // The command is the first byte of the first argument. Without the cast, 194 would be negative
    // where char is signed, and at() would throw, as it does for any command not in the map.
    return by_command.at(static_cast<uint8_t>(call.arguments.at(0).text()->at(0)));
  }
  return by_function.contains(call.function) ? by_function.at(call.function) : call.function;
}

std::vector<sim::tramex::Call> CallsOf(const std::function<void()>& action) {
  sim::tramex::StartRecording();
  action();
  return sim::tramex::StopRecording();
}

Lines RequestsOf(const std::function<void()>& action) {
  Lines requests;
  for (const sim::tramex::Call& call : CallsOf(action)) requests.push_back(RequestOf(call));
  return requests;
}

}  // namespace quib::test
