// Small text functions: number test and leading numbers, padding, splitting and regular-expression matching.
#include "Lib3d/Util/TextHelper.h"

// GCC 12 reports a false "may be used uninitialized" inside <regex> when optimising with the sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <charconv>
#include <climits>
#include <cwctype>
#include <regex>
#include <string>

namespace UTIL {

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

bool IsNumeric(const CString& text) {
  static constexpr std::wstring_view kNumberCharacters = L"-0123456789. Ee\t";
  for (wchar_t c : text.View())
    if (kNumberCharacters.find(c) == std::wstring_view::npos) return false;
  return true;
}

CString FormatFixedWidth(const CString& text, int width) {
  CString format;
  format.Format(L"%%-%ds", width);
  CString result;
  result.Format(format, text);
  return result;
}

std::vector<CString> SplitText(const CString& text, const CString& delimiter) {
  if (delimiter.IsEmpty()) return {text};
  std::vector<CString> pieces;
  const std::wstring_view all = text.View();
  const std::wstring_view delim = delimiter.View();
  size_t start = 0;
  for (;;) {
    const size_t hit = all.find(delim, start);
    if (hit == std::wstring_view::npos) {
      pieces.emplace_back(all.substr(start));
      return pieces;
    }
    pieces.emplace_back(all.substr(start, hit - start));
    start = hit + delim.size();
  }
}

std::vector<CString> RegexMatch(const CString& text, const CString& pattern) {
  std::wregex expression;
  try {
    expression.assign(pattern.Str(), std::regex_constants::ECMAScript);
  } catch (const std::regex_error& e) {
    CString message;
    message.Format(L"[%s]\r\n%s", pattern, CString(L"regex_error caught: ") + CString(e.what()));
    throw message;
  }
  std::vector<CString> result;
  std::wsmatch match;
  if (!std::regex_search(text.Str(), match, expression)) return result;
  for (size_t i = 0; i < match.size(); ++i) result.emplace_back(match[i].matched ? match[i].str() : std::wstring());
  return result;
}

}  // namespace UTIL
