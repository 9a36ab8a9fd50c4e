/*
 * Runs one of three commands and turns its outcome into an exit code: a visit when there are no
 * arguments, the help, or the pricing of a file. Results go to out and failures to errors; the
 * commands signal trouble by exceptions, which RunHx9sim turns into codes. The visit and the
 * pricing empty the log first and then start a Restaurant that is given its name.
 */
#include "sim/hx9sim/hx9sim.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "runtime/format.h"
#include "runtime/scope.h"
#include "runtime/text.h"
#include "sim/hx9sim/command_line.h"
#include "sim/hx9sim/help.h"
#include "sim/hx9sim/paths.h"
#include "sim/hx9sim/visit.h"
#include "sim/restaurant/restaurant.h"

namespace quib::sim {
namespace {

namespace fs = std::filesystem;

constexpr char kLogName[] = "hx9sim.log";

// Empties the log, which lies beside the program, and answers a line that says where it is. The
// module takes paths in the system's code page, which may not spell that folder, so the folder
// becomes the current one.
std::string StartLog() {
  fs::current_path(ProgramFolder());
  std::ofstream(kLogName, std::ios::trunc).close();
  return "The module's log: " + PathForUser(fs::absolute(kLogName)) + '\n';
}

std::string ReadOrder(const std::string& name) {
  // The name is UTF-8; as a plain string it would be read in the system's code page on Windows.
  const fs::path path(std::u8string(name.begin(), name.end()));
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) throw Exception(name + " is a folder, not a file");
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw Exception(name + (fs::exists(path, ignored) ? " cannot be read" : " does not exist"));
  }
  std::ostringstream order;
  order << file.rdbuf();
  if (Trim(order.view()).empty()) throw Exception(name + " is empty");
  return std::move(order).str();
}

// Pricing never looks a card up, so a station presents it first.
void PresentCard(const Restaurant& restaurant, int64_t card) {
  const std::string code = std::to_string(card);
  std::string refusal;
  try {
    tInterfaceEventInfo info{};
    // A refusal comes either as a result code with a text or as an exception; both end in the same
    // message below.
    if (restaurant.instance().GetCardEventInfo(kTill.ident, code, info) == ierOk) return;
    refusal = info.ServerErrorText.view();
  } catch (const ForeignException& error) {
    refusal = error.Message();
  }
  throw Exception(Format("card %s is refused: %s\n--help lists the cards.", {code, refusal}));
}

void PriceFile(const PriceCommand& command, std::ostream& out, std::ostream& errors) {
  // Read before StartLog, which changes the current folder and with it what a relative file name
  // means.
  const std::string order = ReadOrder(command.order_file);
  const std::string where_the_log_is = StartLog();
  const Restaurant restaurant(
      {.offer = {.level = command.protocol}, .mode = command.mode, .log_path = kLogName});
  PresentCard(restaurant, command.card);
  try {
    // Flushed so that the order comes before the line about the log when both streams share a
    // terminal.
    out << restaurant.Price(order, command.card) << std::flush;
  } catch (const ForeignException& error) {
    throw Exception(command.order_file + " cannot be priced: " + error.Message());
  }
  errors << '\n' << where_the_log_is;  // The order does not end its last line.
}

void Visit(std::ostream& out) {
  const std::string where_the_log_is = StartLog();
  // Made before the restaurant and so destroyed after it; the line about the log appears also when
  // the visit fails.
  const OnExit tell([&] { out << '\n' << where_the_log_is; });
  Restaurant restaurant({.log_path = kLogName});
  PlayVisit(restaurant, out);
}

}  // namespace

int RunHx9sim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
  try {
    if (arguments.empty()) {
      Visit(out);
    } else if (AsksForHelp(arguments)) {
      PrintHelp(out);
    } else {
      PriceFile(ParsePriceCommand(arguments), out, errors);
    }
    // Buffered output can fail as late as this, for example on a full disk, and must not end in 0.
    if (!out.flush()) throw Exception("the output cannot be written");
    return 0;
  } catch (const CommandLineError& error) {
    errors << "hx9sim: " << error.what() << "\n\n" << kUsage;
    return kExitBadCommandLine;
  } catch (const std::exception& error) {
    errors << "hx9sim: " << error.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace quib::sim
