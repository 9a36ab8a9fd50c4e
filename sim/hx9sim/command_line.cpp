/*
 * Turns the arguments into a PriceCommand in one pass from left to right, starting from the
 * struct's defaults. ParsePriceCommand sorts them into the file and pairs of option and value, and
 * SetOption checks each value as it stores it. A refused value ends in CommandLineError, so a
 * command that is returned has a file and values in range.
 */
#include "sim/hx9sim/command_line.h"

#include <algorithm>

#include "runtime/format.h"
#include "runtime/number_text.h"

namespace quib::sim {
namespace {

[[noreturn]] void RefuseValue(const std::string& option, const std::string& takes,
                              const std::string& value) {
  const std::string given = value.empty() ? "" : ", not \"" + value + '"';
  throw CommandLineError(option + " takes " + takes + given);
}

void SetOption(PriceCommand& command, const std::string& option, const std::string& value) {
  if (option == "--card") {
    // Text that is no number becomes 0, which the next check refuses along with negative numbers.
    command.card = TryStrToInt64(value).value_or(0);
    if (command.card <= 0) RefuseValue(option, "a card's number", value);
  } else if (option == "--mode") {
    if (value != "order" && value != "dish") RefuseValue(option, R"("order" or "dish")", value);
    command.mode = value == "dish" ? DiscountMode::kDish : DiscountMode::kOrder;
  } else if (option == "--protocol") {
    command.protocol = TryStrToInt(value).value_or(0);
    if (command.protocol < kOldestProtocol || command.protocol > kNewestProtocol) {
      RefuseValue(option, Format("a level from %d to %d", {kOldestProtocol, kNewestProtocol}),
                  value);
    }
  } else {
    throw CommandLineError("there is no option " + option);
  }
}

}  // namespace

bool AsksForHelp(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument == "--help" || argument == "-h";
  });
}

PriceCommand ParsePriceCommand(const std::vector<std::string>& arguments) {
  // The list must not be empty: at(0) would raise std::out_of_range, not CommandLineError.
  if (arguments.at(0) != "price") {
    throw CommandLineError(R"(expected "price" or --help, not ")" + arguments[0] + '"');
  }

  PriceCommand command;
  for (size_t next = 1; next < arguments.size();) {
    const std::string& argument = arguments[next++];
    if (!argument.starts_with('-')) {
      if (!command.order_file.empty()) throw CommandLineError("price takes one file at a time");
      command.order_file = argument;
    } else if (const size_t equals = argument.find('='); equals != std::string::npos) {
      // The split is at the first equals sign: "--card=7" gives "--card" and "7".
      SetOption(command, argument.substr(0, equals), argument.substr(equals + 1));
    } else {
      // An option that ends the line gets an empty value, so "price a.xml --mode" is refused with
      // a message that says only what --mode takes.
      SetOption(command, argument, next < arguments.size() ? arguments[next++] : "");
    }
  }
  if (command.order_file.empty()) throw CommandLineError("price needs the file of an order");
  return command;
}

}  // namespace quib::sim
