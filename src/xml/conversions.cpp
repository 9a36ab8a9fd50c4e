/*
 * Converts values to the strings that stand for them in XML text, and reads numbers and dates
 * back. VarToXSTR picks a form by the type that a variant holds and leaves real numbers, currency,
 * dates and byte arrays to helpers. The decimal separator is fixed here. Dates are read by cutting
 * one field after another off the front of a view, so the order of those calls is the format.
 */
#include "xml/conversions.h"

#include <algorithm>

#include "platform/code_page.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "xml/base64.h"

namespace quib {
namespace {

constexpr char kDecimalSeparator = '.';

// Takes the digits at the start of `text`, and `stop` after them. Without that stop character
// nothing is left, and so all later fields are 0.
int TakeField(std::string_view& text, char stop) {
  const std::string_view digits(text.begin(), std::find_if_not(text.begin(), text.end(), IsDigit));
  text.remove_prefix(digits.size());
  text.remove_prefix(text.starts_with(stop) ? 1 : text.size());
  // A field without digits is 0, as the day is in "T10:20".
  return digits.empty() ? 0 : Narrow<uint16_t>(StrToInt(digits));
}

}  // namespace

std::string VarToXSTR(const Variant& value, uint32_t code_page) {
  try {
    return value.Visit(Overloaded{
        [](Variant::Empty) { return std::string(); },
        [](Variant::Null) { return std::string(XSTR_NULL); },
        [](bool flag) { return std::string(flag ? "1" : "0"); },
        [](std::integral auto number) { return std::to_string(number); },
        [](std::floating_point auto real) { return FloatToXSTR(real); },
        [](Currency sum) { return CurrencyToXSTR(sum); },
        [](TDateTime date) { return DateTimeToXSTR(date); },
        [&](const std::u16string& text) { return platform::FromUtf16(text, code_page); },
        [](const std::string& text) { return text; },
        [](const Variant::ByteArray& bytes) {
          return BinToBase64({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        },
    });
  } catch (const Exception&) {
    return "*** ERROR !!! ***";
  }
}

std::string FloatToXSTR(double value) { return FloatToStr(value, kDecimalSeparator); }
double XSTRToFloat(std::string_view text) { return StrToFloat(text, kDecimalSeparator); }
std::string CurrencyToXSTR(Currency value) { return CurrencyToStr(value, kDecimalSeparator); }

std::string DateTimeToXSTR(TDateTime value) {
  const CalendarTime time = DecodeDateTime(value);
  return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d",
                {time.year, time.month, time.day, time.hour, time.minute, time.second});
}

TDateTime XSTRToDateTime(std::string_view text) {
  std::string_view rest = text;
  CalendarTime time{};
  time.year = TakeField(rest, '-');
  time.month = TakeField(rest, '-');
  // Without a year the text is taken as a time alone and read again from its start. In "T10:20"
  // the first two calls find no digits and use up `rest`; after the reset the day takes the "T",
  // the hour is 10 and the minute 20.
  if (time.year == 0) rest = text;
  time.day = TakeField(rest, 'T');
  time.hour = TakeField(rest, ':');
  time.minute = TakeField(rest, ':');
  time.second = TakeField(rest, '.');
  time.millisecond = TakeField(rest, '-');
  return time.year != 0 ? EncodeDateTime(time)
                        : EncodeTime(time.hour, time.minute, time.second, time.millisecond);
}

std::vector<std::string_view> SplitForCDATA(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>")) {
    // Takes the first "]" and leaves "]>" for the next piece, so neither holds the whole mark:
    // "a]]>b" gives "a]" and "]>b".
    pieces.push_back(text.substr(0, at + 1));
    text.remove_prefix(at + 1);
  }
  pieces.push_back(text);
  return pieces;
}

}  // namespace quib
