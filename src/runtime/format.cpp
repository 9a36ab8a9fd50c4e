#include "runtime/format.h"

#include <optional>

#include "runtime/checked.h"
#include "runtime/text.h"

namespace quib {
namespace {

struct Directive {
  size_t least_digits = 0;
  char type = '\0';
};

// Takes the directive that follows a per cent sign off the front of `rest`.
Directive TakeDirective(std::string_view& rest) {
  Directive directive;
  if (rest.size() >= 2 && rest[0] == '.' && IsDigit(rest[1])) {
    directive.least_digits = static_cast<size_t>(rest[1] - '0');
    rest.remove_prefix(2);
  }
  if (!rest.empty()) {
    directive.type = LowerCase(rest.front());
    rest.remove_prefix(1);
  }
  return directive;
}

std::optional<std::string> Render(Directive directive, const TVarRec& argument) {
  if (directive.type == 's') return VarRecText(argument);
  const std::optional<int64_t> number = VarRecInteger(argument);
  if (directive.type != 'd' || !number) return std::nullopt;

  std::string digits = std::to_string(Magnitude(*number));
  if (digits.size() < directive.least_digits) {
    digits.insert(0, directive.least_digits - digits.size(), '0');
  }
  return *number < 0 ? '-' + digits : digits;
}

}  // namespace

std::string FormatRecords(std::string_view pattern, VarRecSpan arguments) {
  std::string text;
  std::string_view rest = pattern;
  for (size_t sign = rest.find('%'); sign != std::string_view::npos; sign = rest.find('%')) {
    text += rest.substr(0, sign);
    rest.remove_prefix(sign + 1);
    const Directive directive = TakeDirective(rest);
    if (directive.type == '%') {
      text += '%';
      continue;
    }
    const auto piece = arguments.empty() ? std::nullopt : Render(directive, arguments.front());
    if (!piece) {
      throw ConversionError("Pattern \"" + std::string(pattern) + "\" does not fit its arguments");
    }
    text += *piece;
    arguments = arguments.subspan(1);
  }
  return text += rest;
}

}  // namespace quib
