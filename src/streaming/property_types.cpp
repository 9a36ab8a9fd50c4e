#include "streaming/property_types.h"

#include "platform/code_page.h"

namespace quib {

std::string ToNarrowText(PropValue text) {
  if (const auto* wide = std::get_if<std::u16string>(&text)) return platform::FromUtf16(*wide);
  return std::get<std::string>(std::move(text));
}

std::u16string ToWideText(PropValue text) {
  if (const auto* narrow = std::get_if<std::string>(&text)) return platform::ToUtf16(*narrow);
  return std::get<std::u16string>(std::move(text));
}

int64_t RoundToInt64(long double value) {
  constexpr long double kLimit = 0x1p63L;
  if (!std::isfinite(value)) ThrowRangeError();
  const long double rounded = std::nearbyint(value);
  if (rounded < -kLimit || rounded >= kLimit) ThrowRangeError();
  return static_cast<int64_t>(rounded);
}

}  // namespace quib
