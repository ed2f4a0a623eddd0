// Reading the leading number of a definition text, as the C run-time's text-to-number functions do.
#include "NumberRead.h"

#include <charconv>
#include <climits>
#include <cwctype>
#include <string>

namespace GLOBAL {

namespace {

// The text after the leading blanks, as ASCII; the first character that is not ASCII ends it.
std::string AsciiAfterBlanks(const CString& text) {
  std::string out;
  int i = 0;
  while (i < text.GetLength() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  for (; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c <= 0 || c >= 0x80) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace

int ReadLeadingInt(const CString& text) {
  std::string s = AsciiAfterBlanks(text);
  bool negative = false;
  size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  long long value = 0;
  for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos) {
    value = value * 10 + (s[pos] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ReadLeadingDouble(const CString& text) {
  std::string s = AsciiAfterBlanks(text);
  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  if (start < s.size() && (s[start] == '+' || s[start] == '-')) return 0.0;  // "+-1" is no number
  double value = 0.0;
  const auto result = std::from_chars(s.data() + start, s.data() + s.size(), value);
  if (result.ec == std::errc::invalid_argument) return 0.0;
  return negative ? -value : value;
}

}  // namespace GLOBAL
