// Taking typed select value texts apart, and the texts of logical and real values.
#include "LibStepcode/SelectText.h"

#include <charconv>
#include <climits>
#include <string_view>
#include <cstdlib>

#include "Lib3d/Base/Assert.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/STPHelper.h"

namespace STPIF {

namespace {

// The part of a text from first, count characters long, as CString::Mid takes it: negative values count as 0.
CString Part(const CString& text, int first, int count) {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  return text.Mid(first, count);
}

// The characters between the first "(" and the first ")".
CString Inner(const CString& text) {
  const int p = text.Find(L'(');
  const int q = text.Find(L')');
  return Part(text, p + 1, q - p - 1);
}

// A decimal integer in the manner of the C library's text-to-integer conversion, clamped to the range of int.
long long ParseInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < LLONG_MAX / 10) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A real number in the manner of the C library's text-to-double conversion, in the C locale.
double ParseReal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;  // a second sign: no number
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (r.ec == std::errc::invalid_argument) return 0.0;
  return negative ? -value : value;
}

std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }

// The letter a BOOLEAN or LOGICAL reading looks at.
CString TruthLetter(const std::string& text) {
  const CString wide(text.c_str());
  return Part(wide, wide.Find(L'(') + 2, 1);
}

}  // namespace

bool __GetValueAsBool(const std::string& text) {
  const CString letter = TruthLetter(text);
  if (letter == L"T") return true;
  if (letter == L"F") return false;
  GE3D_ASSERT_FALSE();
  return false;
}

GE3D::LOGICAL __GetValueAsLogical(const std::string& text) {
  const CString letter = TruthLetter(text);
  if (letter == L"T") return GE3D::LOGICAL_TRUE;
  if (letter == L"F") return GE3D::LOGICAL_FALSE;
  return GE3D::LOGICAL_UNKNOWN;
}

int __GetValueAsInt(const std::string& text) {
  return ClampToInt(ParseInteger(Narrow(Inner(CString(text.c_str())))));
}

double __GetValueAsReal(const std::string& text) { return ParseReal(Narrow(Inner(CString(text.c_str())))); }

CString __GetValueAsStr(const std::string& text) {
  const CString wide(text.c_str());
  const int p = wide.Find(L'(');
  const int r = wide.ReverseFind(L')');
  if (r < 0) return CString();
  return Part(wide, p + 2, r - p - 3);
}

Instance* __GetValueAsInst(const std::string& text, const AttrOwnerIF* owner) {
  if (text.empty() || owner == nullptr) return nullptr;
  return owner->AttrOwnerIF_FindInstanceById(ParseInteger(text.substr(1)));
}

Instance* __GetValueAsInst(const std::string& text, const STPHelper* document) {
  if (text.empty() || document == nullptr) return nullptr;
  return document->FindInstanceById(ParseInteger(text.substr(1)));
}

CString GetSelectTypeName(const std::string& text) {
  const std::size_t p = text.find('(');
  if (p == std::string::npos) return CString();
  CString name(text.substr(0, p).c_str());
  name.MakeUpper();
  return name;
}

std::string __LogicalToText(int value) {
  switch (value) {
    case GE3D::LOGICAL_FALSE:
      return ".F.";
    case GE3D::LOGICAL_TRUE:
      return ".T.";
    case GE3D::LOGICAL_UNSET:
    case GE3D::LOGICAL_UNKNOWN:
      return ".U.";
    default:
      return std::string();
  }
}

CString RealToStr(const double& value) {
  CString text;
  text.Format(L"%.15f", value);
  return text;
}

std::string BinaryToStepText(const std::vector<std::uint8_t>& bytes) {
  CStringA hex = BinaryToStr(bytes);
  hex.MakeUpper();
  return "\"0" + std::string(hex.GetString()) + "\"";
}

std::vector<std::uint8_t> StepTextToBinary(const std::string& text) {
  std::string_view digits = text;
  if (digits.size() >= 2 && digits.front() == '"' && digits.back() == '"') {
    digits = digits.substr(1, digits.size() - 2);
    if (!digits.empty()) digits.remove_prefix(1);  // the count of unused bits; whole bytes have none
  } else if (digits.size() >= 2 && digits.front() == '\'' && digits.back() == '\'') {
    digits = digits.substr(1, digits.size() - 2);
  }
  return StrToBinary(std::string(digits).c_str());
}

std::vector<CString> SplitSelectList(const std::string& text) {
  const CString wide(text.c_str());
  const int p = wide.Find(L'(');
  // Commas and parentheses inside quoted strings belong to their element.
  std::vector<CString> pieces;
  CString piece;
  bool quoted = false;
  for (int i = p + 2 < 0 ? 0 : p + 2; i < wide.GetLength(); ++i) {
    const wchar_t c = wide[i];
    if (c == L'\'') {
      quoted = !quoted;
    } else if (!quoted && c == L')') {
      pieces.push_back(piece.Trim());
      return pieces;
    } else if (!quoted && c == L',') {
      pieces.push_back(piece.Trim());
      piece.Empty();
      continue;
    }
    piece += c;
  }
  return {CString()};  // no closing parenthesis: an empty list text
}

}  // namespace STPIF
