#include "sim/hx9sim/hx9sim.h"

#include <sstream>

#include "sim/hx9sim/visit.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

using namespace sim;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

struct Outcome {
  int exit_code;
  std::string out;
  std::string errors;
};

Outcome Hx9sim(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream errors;
  const int exit_code = RunHx9sim(arguments, out, errors);
  return {exit_code, out.str(), errors.str()};
}

TEST(Hx9sim, TellsTheVisitInOneScreenAndKeepsOnlyItsLog) {
  const Outcome visit = Hx9sim({});
  EXPECT_EQ(visit.exit_code, 0) << visit.errors;
  EXPECT_THAT(visit.out, AllOf(HasSubstr("   Total               68.40\n"),
                               HasSubstr("      15       501   payment    -68.40\n"),
                               HasSubstr("Personal limit for \"Ann\" = 150.00."),
                               HasSubstr("      17       501   bonus       -3.42\n"),
                               HasSubstr("hx9sim.log\n")));
  const std::string story = visit.out.substr(0, visit.out.find("The module's log"));
  int lines = 0;
  std::istringstream text(story);
  for (std::string line; std::getline(text, line); ++lines) EXPECT_LE(line.size(), 90u) << line;
  EXPECT_LT(lines, 45);

  Hx9sim({});
  const std::string log = ReadWholeFile("hx9sim.log");
  EXPECT_EQ(log.rfind("QUIB initialized"), 0u) << log;
}

TEST(Hx9sim, VisitStopsAtAStepThatDoesNotGoAsTold) {
  const struct {
    void (*spoil)(CardServer&);
    const char* expected;
  } cases[] = {
      {[](CardServer& server) { server.PutCard({.code = kAnnsCard, .lock = 18}); }, "accepted"},
      {[](CardServer& server) { server.SetService(DiscountService({})); }, "a discount"},
      {[](CardServer& server) {
         server.PutCard({.code = kAnnsCard, .max_sum = 20000, .account = kAnnsAccount});
       },
       "refused with error 2142"},
      {[](CardServer& server) {
         server.Offer({.level = 21});  // Refuses a packet whole.
         server.DropConnection();
       },
       "a part of the packet"},
  };
  for (const auto& c : cases) {
    Restaurant restaurant;
    c.spoil(restaurant.server());
    std::ostringstream out;
    EXPECT_THAT(Thrown([&] { PlayVisit(restaurant, out); }).message, HasSubstr(c.expected));
  }
}

TEST(Hx9sim, OptionsReachTheModule) {
  const TempFolder folder;
  const std::string order = folder.Path("order.xml");
  WriteWholeFile(order, TypicalOrder());
  const Outcome priced =
      Hx9sim({"price", "--card=1002", order, "--mode", "dish", "--protocol", "16"});
  EXPECT_EQ(priced.exit_code, 0) << priced.errors;
  EXPECT_THAT(priced.out,
              AllOf(HasSubstr(R"(<Discount id="31" amount="-900"/>)"), Not(HasSubstr("cardCode"))));

  // Only an old protocol has no room for this card's code.
  EXPECT_THAT(Hx9sim({"price", order, "--card", "5000000000", "--protocol", "20"}).errors,
              HasSubstr("too big card code"));
}

TEST(Hx9sim, SaysWhatIsWrongAndPrintsNoOrder) {
  const TempFolder folder;
  const auto file = [&](const char* name, std::string_view text) {
    WriteWholeFile(folder.Path(name), text);
    return folder.Path(name);
  };
  const std::string good = file("good.xml", TypicalOrder());
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"prize"}, 2, R"(not "prize")"},
      {{"price"}, 2, "needs the file"},
      {{"price", good, good}, 2, "one file"},
      {{"price", good, "--tip", "5"}, 2, "no option --tip"},
      {{"price", good, "--card"}, 2, "--card takes a card's number\n"},
      {{"price", good, "--card", "Ann"}, 2, R"(number, not "Ann")"},
      {{"price", good, "--mode", "both"}, 2, R"(not "both")"},
      {{"price", good, "--protocol", "15"}, 2, "from 16 to 31"},
      {{"price", good, "--protocol", "32"}, 2, "from 16 to 31"},
      {{"price", good, "--card", "7"}, 1, "Card was not found"},
      {{"price", good, "--card", "1003"}, 1, "Lost"},
      {{"price", folder.Path("none.xml")}, 1, "none.xml does not exist"},
      {{"price", folder.Path(".")}, 1, "is a folder"},
      {{"price", file("empty.xml", "")}, 1, "empty.xml is empty"},
      {{"price", file("cut.xml", "<Order><Session")}, 1, "cut.xml cannot be priced: "},
      {{"price", file("menu.xml", "<Menu/>")}, 1, R"("Order" not found)"},
  };
  for (const auto& c : cases) {
    const Outcome refused = Hx9sim(c.arguments);
    EXPECT_EQ(refused.exit_code, c.exit_code) << c.message;
    EXPECT_EQ(refused.out, "");
    EXPECT_THAT(refused.errors, HasSubstr(c.message));
  }
}

TEST(Hx9sim, HelpListsWhatAnOrderCanUse) {
  const Outcome help = Hx9sim({"price", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.out, AllOf(HasSubstr("1002   Bob      20% off, Fish at 30.00, a free Dessert\n"),
                              HasSubstr("102      2   Steak         45.00\n"),
                              HasSubstr("33      7   Service charge     is a charge")));
}

}  // namespace
}  // namespace quib::test
