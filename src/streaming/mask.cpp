/*
 * Parses mask texts into a set of entries and answers which properties they select. ParseMask
 * splits only at the outermost commas, so a nested list stays whole inside its entry. It is parsed
 * when GetSubMask or CollectionSubmask steps down one level and builds the mask for that level.
 * The inversion is handed down with each step, and an absent mask means that everything below is
 * selected.
 */
#include "streaming/mask.h"

#include <algorithm>

#include "runtime/exceptions.h"
#include "streaming/reports.h"
#include "streaming/stream_format.h"

namespace quib {
namespace {

constexpr std::string_view kEverything = "*";
constexpr char kQuote = '\'';

// Takes a quoted text, whose opening quote is gone, off `rest`. Two quotes stand for one.
std::string TakeQuoted(std::string_view& rest) {
  std::string text;
  while (true) {
    // With the rest ONE''TWO',X the text becomes ONE'TWO and `rest` is left at the comma. A line
    // break before the closing quote raises, as does the end of the text.
    const size_t end = rest.find_first_of("'\r\n");
    if (end == std::string_view::npos || rest[end] != kQuote) {
      throw ConversionError("Invalid string constant");
    }
    text += rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!rest.starts_with(kQuote)) return text;
    text += kQuote;
    rest.remove_prefix(1);
  }
}

// "ST*" selects "STREET", but not "ST".
bool IsPrefixEntryOf(std::string_view entry, std::string_view text) {
  // The entry without its star. For "*" alone this is 0, so it selects every text that is not
  // empty.
  const size_t length = entry.size() - 1;
  return entry.ends_with('*') && text.size() > length &&
         SameText(entry.substr(0, length), text.substr(0, length));
}

bool IsPathInto(std::string_view entry, std::string_view name) {
  // The separator must follow at once: FONT.SIZE leads into FONT, but not into FO. Case counts
  // here, which is why names are passed in upper case.
  return entry.starts_with(name) && entry.substr(name.size()).starts_with(kPathSeparator);
}

}  // namespace

void tMask::Add(std::string_view entry) {
  entry = Trim(entry);
  if (!entry.empty()) entries_.emplace(entry);
}

void tMask::ParseMask(std::string_view text) {
  const std::string upper = UpperCase(Trim(text));
  std::string_view rest = upper;
  if (rest.starts_with('!')) {
    // Toggled, not set: a sub-mask starts with the inversion of its parent, and a "!" in its own
    // list turns that round.
    NotMask = !NotMask;
    rest.remove_prefix(1);
  }

  std::string entry;
  int parentheses = 0;
  int braces = 0;
  while (!rest.empty()) {
    const char symbol = rest.front();
    rest.remove_prefix(1);
    parentheses += (symbol == '(') - (symbol == ')');
    braces += (symbol == '{') - (symbol == '}');
    // FONT.(SIZE,COLOR),TAG gives two entries, FONT.(SIZE,COLOR) and TAG, since the first comma is
    // met at depth 1.
    if (symbol == ',' && parentheses == 0 && braces == 0) {
      Add(entry);
      entry.clear();
    } else if (symbol == kQuote) {
      // Quoted text bypasses the tests above and below, so its commas, brackets and inner blanks
      // are kept as plain characters.
      entry += TakeQuoted(rest);
    } else if (!IsBlank(symbol)) {
      entry += symbol;
    }
  }
  Add(entry);
}

bool tMask::PropInMask(std::string_view name, std::string_view class_name) const {
  // Without entries, a plain mask selects nothing and an inverted one everything.
  if (empty()) return NotMask;
  const bool selected =
      StringInMask(name) ||
      (!class_name.empty() && StringInMask(std::string(class_name) + ':' + std::string(name)));
  return selected != NotMask;
}

bool tMask::StringInMask(std::string_view text) const {
  return AnyMask || (!text.empty() &&
                     std::any_of(entries_.begin(), entries_.end(), [&](std::string_view entry) {
                       return SameText(entry, text) || IsPrefixEntryOf(entry, text) ||
                              IsPathInto(entry, text);
                     }));
}

OptionalMask tMask::GetSubMask(std::string_view name) const {
  tMask sub;
  sub.NotMask = NotMask;
  for (const std::string_view entry : entries_) {
    // The property is named as a whole, so narrower entries such as FONT.SIZE beside FONT do not
    // restrict it.
    if (entry == name) return std::nullopt;
    if (IsPathInto(entry, name)) sub.MergeSelection(entry.substr(name.size() + 1), entry);
  }

  const bool only_star = sub.entries_.size() == 1 && sub.entries_.contains(kEverything);
  if (only_star || (NotMask && sub.empty())) {
    if (sub.FilterClassName.empty()) return std::nullopt;
    sub.AnyMask = true;
    sub.NotMask = false;
  }
  return sub;
}

// `selection` is what follows the first dot of `entry`.
void tMask::MergeSelection(std::string_view selection, std::string_view entry) {
  if (selection.empty()) RaiseError(err336, {entry});
  const size_t open = selection.find_first_of("(.,");
  // A dot before any parenthesis means a deeper path. STYLE.(BOLD) is added as it stands and
  // resolved when GetSubMask is asked for STYLE.
  if (open == std::string_view::npos || selection[open] != '(') return Add(selection);

  if (!selection.ends_with(')')) RaiseError(err336, {entry});
  if (open > 0) FilterClassName = selection.substr(0, open);
  // For TFONT(SIZE), `open` is 5 and the length 11, which leaves the 4 characters of SIZE.
  ParseSubList(selection.substr(open + 1, selection.size() - open - 2));
}

// Only the first list may invert the mask.
void tMask::ParseSubList(std::string_view text) {
  if (empty()) return ParseMask(text);
  tMask more;
  more.ParseMask(text);
  entries_.merge(more.entries_);
}

OptionalMask tMask::CollectionSubmask() const {
  for (const std::string_view entry : entries_) {
    // The first entry in braces decides alone. Only without one do the ITEMS paths count.
    if (!entry.starts_with('{')) continue;
    if (!entry.ends_with('}')) RaiseError(err336, {entry});
    tMask items;
    items.NotMask = NotMask;
    items.ParseMask(entry.substr(1, entry.size() - 2));
    return items;
  }
  return GetSubMask("ITEMS");
}

OptionalMask ParseMask(std::string_view text) {
  if (text == kEverything) return std::nullopt;
  tMask mask;
  mask.ParseMask(text);
  return mask;
}

}  // namespace quib
