/*
 * Holds the parts of the source that search, resolve references or raise. ResolveRest takes over
 * from the inline readers at the first "&", and goes on alternating between one reference and one
 * plain run until something else stands at the position.
 */
#include "xml/source.h"

#include <charconv>
#include <cstdint>

#include "runtime/checked.h"
#include "runtime/format.h"
#include "xml/exceptions.h"

namespace quib {

// For "a-->b" and "-->", the result is "a" and the position moves 1 + 3 characters, to "b". If
// nothing is found, the position stays.
std::string_view TXmlSource::ParseTo(std::string_view terminator) {
  const size_t length = Rest().find(terminator);
  if (length == std::string_view::npos) ThrowTextExpected(terminator);
  const std::string_view text(at_, length);
  at_ += length + terminator.size();
  return text;
}

std::string_view TXmlSource::ResolveRest(std::string_view first_run, const CharClass& plain) {
  // Reusing the buffer is what ends the life of the previous resolved view. For "a&lt;b" it grows
  // from "a" to "a<" to "a<b".
  resolved_ = first_run;
  while (Accept('&')) {
    // A resolved character is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
    resolved_ += ExpectXmlEntity();
    resolved_ += TakeRun(plain);
  }
  return resolved_;
}

// What follows the "&".
char TXmlSource::ExpectXmlEntity() {
  if (AtEnd()) throw XmlTreeException("\"#\" expected or special symbol name");
  if (Accept('#')) return ExpectCharacterCode();

  const std::string_view name = ExpectXmlName();
  ExpectChar(';');
  if (name == "amp") return '&';
  if (name == "quot") return '"';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "apos") return '\'';
  throw XmlTreeException(Format("Bad special symbol name: \"%s\"", {name}));
}

// What follows the "&#".
char TXmlSource::ExpectCharacterCode() {
  // Only a small "x" counts: "&#65;" and "&#x41;" both give "A", while "&#X41;" is refused for
  // want of a number.
  const bool hexadecimal = Accept('x');
  uint32_t code = 0;
  const auto [stop, error] = std::from_chars(at_, end_, code, hexadecimal ? 16 : 10);
  if (error == std::errc::result_out_of_range) {
    throw XmlTreeException("Character code does not fit in 32 bits");
  }
  if (error != std::errc()) {
    throw XmlTreeException(hexadecimal ? "Hexadecimal number expected" : "Number expected");
  }
  at_ = stop;
  ExpectChar(';');
  return LowBits<char>(code);  // Text is 8-bit, whatever its encoding.
}

void TXmlSource::ThrowCharExpected(char c) {
  throw XmlTreeException(Format("Character %s expected", {std::string(1, c)}));
}

void TXmlSource::ThrowTextExpected(std::string_view text) {
  throw XmlTreeException(Format("\"%s\" expected", {text}));
}

void TXmlSource::ThrowNameExpected() {
  throw XmlTreeException("Name must start with letter or \"_\"");
}

void TXmlSource::ThrowQuoteExpected() const {
  throw XmlTreeException(AtEnd() ? "Attribute value expected" : "String constant expected");
}

void TXmlSource::ThrowValueNotClosed(char quote) const {
  // Plain runs stop at "&", "<" or the quote, and references are resolved by now. Without the
  // quote, only a "<" or the end can stand here.
  if (!AtEnd()) throw XmlTreeException("Character \"<\" can not be used in attribute values");
  throw XmlTreeException(Format("Character \"%s\" expected", {std::string(1, quote)}));
}

}  // namespace quib
