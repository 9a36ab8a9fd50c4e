// The forms that values take in XML text. None depends on the user's regional settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace quib {

inline constexpr std::string_view XSTR_NULL = "{{null}}";

// Booleans are "1" and "0", byte arrays Base64; only a wide string is converted to `code_page`. A
// value that cannot be converted gives "*** ERROR !!! ***".
std::string VarToXSTR(const Variant& value, uint32_t code_page);

std::string FloatToXSTR(double value);
// Raises ConversionError.
double XSTRToFloat(std::string_view text);
std::string CurrencyToXSTR(Currency value);

// "2024-05-01T10:20:30"; milliseconds are dropped.
std::string DateTimeToXSTR(TDateTime value);
// Also reads milliseconds (".250"), a date alone, and a time alone ("T10:20"). Raises
// ConversionError for a moment that does not exist, and RangeError for a field above 65535.
TDateTime XSTRToDateTime(std::string_view text);

// Cuts a text within each "]]>", so that every piece can stand in a CDATA section. An empty text
// gives one empty piece.
std::vector<std::string_view> SplitForCDATA(std::string_view text);

}  // namespace quib
