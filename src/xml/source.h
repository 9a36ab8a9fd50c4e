#pragma once

#include <string>
#include <string_view>

#include "runtime/text.h"
#include "xml/char_class.h"
#include "xml/names.h"

namespace quib {

// The parser's position in an XML text, and the small pieces of the grammar. The `Expect` functions
// step past what they name, or raise XmlTreeException. The text must outlive the source; a view
// with resolved references is valid only until the next such view is read.
class TXmlSource {
 public:
  explicit TXmlSource(std::string_view text) : at_(text.data()), end_(at_ + text.size()) {}

  bool AtEnd() const { return at_ == end_; }
  // NUL at the end.
  char CurChar() const { return AtEnd() ? '\0' : *at_; }
  // Steps past the current character if it is `c`.
  bool Accept(char c) {
    if (AtEnd() || *at_ != c) return false;
    ++at_;
    return true;
  }
  // Steps past `name` if that is the whole name that stands here.
  bool AcceptName(std::string_view name) {
    const std::string_view rest = Rest();
    if (name.empty() || rest.size() <= name.size() || kNameChars.Has(rest[name.size()]) ||
        !rest.starts_with(name)) {
      return false;
    }
    at_ += name.size();
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(*at_)) ++at_;
  }

  void ExpectChar(char c) {
    if (!Accept(c)) ThrowCharExpected(c);
  }
  void ExpectText(std::string_view text) {
    if (!Rest().starts_with(text)) ThrowTextExpected(text);
    at_ += text.size();
  }
  std::string_view ExpectXmlName() {
    if (!NameCanBeginWith(CurChar())) ThrowNameExpected();
    return TakeRun(kNameChars);
  }

  // These two resolve references. Character data ends before a "<", or with the text.
  std::string_view ReadCharacterData() { return TakeResolved(kDataChars); }
  std::string_view ExpectQuotedText() {
    const char quote = CurChar();
    if (!Accept('"') && !Accept('\'')) ThrowQuoteExpected();
    const std::string_view value = TakeResolved(quote == '"' ? kInQuotes : kInApostrophes);
    if (!Accept(quote)) ThrowValueNotClosed(quote);
    return value;
  }

  // The text before `terminator`, as it stands; steps past both.
  std::string_view ParseTo(std::string_view terminator);

 private:
  static constexpr CharClass kNameChars{NameCanContain};
  static constexpr CharClass kDataChars{[](char c) { return c != '&' && c != '<'; }};
  static constexpr CharClass kInQuotes{[](char c) { return c != '&' && c != '<' && c != '"'; }};
  static constexpr CharClass kInApostrophes{
      [](char c) { return c != '&' && c != '<' && c != '\''; }};

  std::string_view Rest() const { return {at_, end_}; }
  std::string_view TakeRun(const CharClass& chars) {
    const char* start = at_;
    at_ = chars.Skip(at_, end_);
    return {start, at_};
  }
  // Only a text with references is copied.
  std::string_view TakeResolved(const CharClass& plain) {
    const std::string_view run = TakeRun(plain);
    return CurChar() == '&' ? ResolveRest(run, plain) : run;
  }
  std::string_view ResolveRest(std::string_view first_run, const CharClass& plain);
  char ExpectXmlEntity();
  char ExpectCharacterCode();

  [[noreturn]] static void ThrowCharExpected(char c);
  [[noreturn]] static void ThrowTextExpected(std::string_view text);
  [[noreturn]] static void ThrowNameExpected();
  [[noreturn]] void ThrowQuoteExpected() const;
  [[noreturn]] void ThrowValueNotClosed(char quote) const;

  const char* at_;
  const char* end_;
  std::string resolved_;
};

}  // namespace quib
