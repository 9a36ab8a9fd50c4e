#include "host/versions.h"

#include <cstdint>
#include <utility>

#include "runtime/checked.h"
#include "runtime/text.h"

namespace quib {
namespace {

int32_t ExtractNumber(std::string_view& part) {
  int32_t number = 0;
  for (; !part.empty() && IsDigit(part.front()); part.remove_prefix(1)) {
    number = CheckedAdd(CheckedMul(number, 10), part.front() - '0');
  }
  return number;
}

}  // namespace

std::string_view ExtractFirst(std::string_view& version) {
  const size_t dot = version.find('.');
  if (dot == std::string_view::npos) return std::exchange(version, {});
  const std::string_view first = Trim(version.substr(0, dot));
  version.remove_prefix(dot + 1);
  return first;
}

int CompareSimpleVer(std::string_view a, std::string_view b) {
  const int32_t number_a = ExtractNumber(a);
  const int32_t number_b = ExtractNumber(b);
  if (number_a != number_b) return number_a < number_b ? -1 : 1;
  return a.compare(b);
}

int CompareVersions(std::string_view a, std::string_view b) {
  while (a != b) {
    if (a.empty()) return -1;
    if (b.empty()) return 1;
    if (const int order = CompareSimpleVer(ExtractFirst(a), ExtractFirst(b))) return order;
  }
  return 0;
}

}  // namespace quib
