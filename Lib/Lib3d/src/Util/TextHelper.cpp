// Small text functions: number test, padding, splitting and regular-expression matching.
#include "Lib3d/Util/TextHelper.h"

// GCC 12 reports a false "may be used uninitialized" inside <regex> when optimising with the sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

namespace UTIL {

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
