// Small text functions: number test and leading numbers, padding and splitting (regular expressions: Regex.h).
#include "Lib3d/Util/TextHelper.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>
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

// The leading integer; false when it lies beyond the range of int (value then INT_MIN or INT_MAX).
bool LeadingInt(const CString& text, int& value) {
  std::string s = AsciiAfterBlanks(text);
  bool negative = false;
  size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  long long read = 0;
  for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos) {
    read = read * 10 + (s[pos] - '0');
    if (read > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) read = -read;
  value = static_cast<int>(std::clamp<long long>(read, INT_MIN, INT_MAX));
  return read >= INT_MIN && read <= INT_MAX;
}

// The leading floating-point number; false when it lies beyond the range of double (value then +-HUGE_VAL, as
// the C run-time gives) or is no finite number ("inf", "nan"). A number too small to be told from 0 is 0.
bool LeadingDouble(const CString& text, double& value) {
  value = 0.0;
  std::string s = AsciiAfterBlanks(text);
  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  if (start < s.size() && (s[start] == '+' || s[start] == '-')) return true;  // "+-1" is no number
  const auto result = std::from_chars(s.data() + start, s.data() + s.size(), value);
  if (result.ec == std::errc::invalid_argument) {
    value = 0.0;
    return true;
  }
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value as it was; the C library tells an overflow (HUGE_VAL) from an underflow.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number(s.data() + start, static_cast<std::size_t>(result.ptr - (s.data() + start)));
    value = strtod_l(number.c_str(), nullptr, cLocale);
  }
  if (negative) value = -value;
  return std::isfinite(value);
}

// The value a reader gives, whatever its range.
template <class T>
T Nearest(const CString& text, bool (*read)(const CString&, T&)) {
  T value{};
  read(text, value);
  return value;
}

// The value a reader gives, or nothing beyond its range.
template <class T>
std::optional<T> InRange(const CString& text, bool (*read)(const CString&, T&)) {
  T value{};
  if (!read(text, value)) return std::nullopt;
  return value;
}

}  // namespace

int ReadLeadingInt(const CString& text) { return Nearest(text, LeadingInt); }

std::optional<int> ReadLeadingIntInRange(const CString& text) { return InRange(text, LeadingInt); }

double ReadLeadingDouble(const CString& text) { return Nearest(text, LeadingDouble); }

std::optional<double> ReadLeadingDoubleInRange(const CString& text) { return InRange(text, LeadingDouble); }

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

}  // namespace UTIL
