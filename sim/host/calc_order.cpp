// Works on the text, and knows XML only as the module writes it: a blank before each attribute,
// double quotes around its value, and no bare angle bracket inside.
#include "sim/host/calc_order.h"

#include <optional>

#include "runtime/checked.h"
#include "runtime/number_text.h"

namespace quib::sim {
namespace {

constexpr std::string_view kQueryStart =
    R"(<?xml version="1.0" encoding="utf-8"?><HX9Query><HX9CMD CMD="CalcOrder">)";
constexpr std::string_view kQueryEnd = "</HX9CMD></HX9Query>";
constexpr std::string_view kDish = "<Dish";
constexpr int64_t kOnePiece = 1000;

// Where the value of an attribute stands among `attributes`.
std::optional<std::pair<size_t, size_t>> Locate(std::string_view attributes,
                                                const std::string& name) {
  const std::string lead = ' ' + name + "=\"";
  const size_t at = attributes.find(lead);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t start = at + lead.size();
  return std::pair(start, attributes.find('"', start) - start);
}

std::optional<int64_t> Read(std::string_view attributes, const std::string& name) {
  const auto place = Locate(attributes, name);
  if (!place) return std::nullopt;
  return StrToInt64(attributes.substr(place->first, place->second));
}

void Write(std::string& attributes, const std::string& name, int64_t value) {
  if (const auto place = Locate(attributes, name)) {
    attributes.replace(place->first, place->second, std::to_string(value));
  } else {
    attributes += ' ' + name + "=\"" + std::to_string(value) + '"';
  }
}

std::string CalcDish(const Host& host, std::string attributes) {
  std::optional<int64_t> price = Read(attributes, "price");
  const Object* item =
      host.FindItem(kMenuItems, Narrow<int32_t>(Read(attributes, "id").value_or(0)));
  if (!price && item != nullptr) price = AsInteger(Find(item->properties, "Price"));
  if (price) {
    const int64_t quantity = Read(attributes, "quantity").value_or(kOnePiece);
    Write(attributes, "price", *price);
    Write(attributes, "amount", CheckedMul(*price, quantity) / kOnePiece);
  }
  return attributes;
}

}  // namespace

std::string CalcOrder(const Host& host, std::string_view query) {
  if (!query.starts_with(kQueryStart) || !query.ends_with(kQueryEnd)) {
    throw Exception("The host knows no such query");
  }
  query.remove_suffix(kQueryEnd.size());
  std::string_view rest = query.substr(query.find("<Order"));
  std::string answer = "<HX9QueryResult Status=\"Ok\">";
  for (size_t at = 0; (at = rest.find("<Dish ")) != std::string_view::npos;) {
    const size_t start = at + kDish.size();
    const size_t end = rest.rfind('"', rest.find('>', start)) + 1;
    Require(end > start, "A dish has attributes");
    answer.append(rest.substr(0, start));
    answer.append(CalcDish(host, std::string(rest.substr(start, end - start))));
    rest.remove_prefix(end);
  }
  return answer.append(rest).append("</HX9QueryResult>");
}

}  // namespace quib::sim
