// Small routines on 8-bit text. Letter case means ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace quib {

inline constexpr std::string_view kCrLf = "\r\n";

// Blanks and control characters: every code up to 32.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Without the blanks and control characters at both ends.
std::string_view Trim(std::string_view text);
std::string UpperCase(std::string_view text);

// Negative, 0 or positive, by the codes of the upper-cased characters.
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

// Orders a set or a map without regard to case.
struct TextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

// A Russian message of the source code, as callers expect it: in code page 1251.
std::string Cp1251(std::u16string_view text);

}  // namespace quib
