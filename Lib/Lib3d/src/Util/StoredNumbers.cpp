// Numbers as the settings store writes and reads them: the geometry's number text (fixed notation in the C
// locale), and strict parsing.
#include "StoredNumbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "Lib3d/Ge3d/NumberText.h"

namespace UTIL::STOREDNUMBERS {

// Turns numbers into stored text and back. Formatting hands the whole list to the geometry's
// number writer, a single value being a list of one. Parsing goes piece by piece through
// ParsePiece, and the caller's output changes only when the entire text is accepted.
CString FormatFixed(double value, unsigned decimals) { return FormatFixedList(std::span(&value, 1), decimals); }

CString FormatFixedList(std::span<const double> values, unsigned decimals) {
  if (values.empty()) return CString();
  return GE3D::NumbersToStr(values.data(), static_cast<unsigned>(values.size()), static_cast<int>(decimals));
}

const wchar_t* DescribeParseError(ParseError error) {
  switch (error) {
    case ParseError::None:
      return L"no error";
    case ParseError::NotANumber:
      return L"not a number";
    case ParseError::OutOfRange:
      return L"out of range";
    case ParseError::WrongCount:
      return L"wrong count of numbers";
  }
  return L"";
}

namespace {
ParseError ParsePiece(std::wstring_view piece, double& value) {
  auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
  // from_chars takes no leading plus sign, so it is dropped here.
  if (!piece.empty() && piece.front() == L'+') piece.remove_prefix(1);
  if (piece.empty() || piece.size() > 400) return ParseError::NotANumber;
  std::string narrow;
  for (wchar_t c : piece) {
    // Only printable ASCII passes, so the cast to char loses nothing.
    if (c < 0x20 || c > 0x7E) return ParseError::NotANumber;
    narrow += static_cast<char>(c);
  }
  double parsed = 0;
  const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) return ParseError::OutOfRange;
  // The number must reach the end of the piece: for "12abc" parsing stops at the a, and the text
  // is refused.
  if (result.ec != std::errc() || result.ptr != narrow.data() + narrow.size()) return ParseError::NotANumber;
  if (std::isnan(parsed)) return ParseError::NotANumber;
  // from_chars also accepts the word inf, which lands here.
  if (!std::isfinite(parsed)) return ParseError::OutOfRange;
  value = parsed;
  return ParseError::None;
}
}  // namespace

ParseError ParseReal(const CString& text, double& value) { return ParsePiece(text.View(), value); }

ParseError ParseRealList(const CString& text, size_t count, std::vector<double>& values) {
  std::vector<double> parsed;
  std::wstring_view rest = text.View();
  for (;;) {
    const size_t comma = rest.find(L',');
    // Tested before the next piece is parsed: with a count of 2, "1,2,x" gives WrongCount, not
    // NotANumber.
    if (parsed.size() == count) return ParseError::WrongCount;
    double value = 0;
    const ParseError error = ParsePiece(rest.substr(0, comma), value);
    if (error != ParseError::None) return error;
    parsed.push_back(value);
    // A trailing comma leaves an empty last piece: "1,2," with a count of 3 gives NotANumber.
    if (comma == std::wstring_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (parsed.size() != count) return ParseError::WrongCount;
  values = std::move(parsed);
  return ParseError::None;
}

}  // namespace UTIL::STOREDNUMBERS
