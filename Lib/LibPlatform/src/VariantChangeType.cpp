// Conversions of automation values between the number, boolean and text types.
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "LibPlatform/Variant.h"

namespace {

// A source value, read once: nothing (VT_EMPTY), a whole number, a real (with its single-precision origin kept
// for its text) or a text.
struct Value {
  // Tells which of the fields below holds the value; the others keep their defaults and mean
  // nothing.
  enum Kind { kEmpty, kInteger, kReal, kText } kind = kEmpty;
  long long integer = 0;
  double real = 0.0;
  bool single = false;
  std::wstring text;
};

// Loads the source into one of four kinds, so that Convert needs no case for each pair of types.
// An array code keeps its VT_ARRAY bit after the mask, matches no case and is refused, as are
// types not listed.
bool Read(const VARIANT& v, Value& out) {
  const bool byref = (v.vt & VT_BYREF) != 0;
  if (byref && v.byref == nullptr) return false;
  switch (v.vt & ~VT_BYREF) {
    case VT_EMPTY:
      // There is nothing a reference to VT_EMPTY could point at.
      if (byref) return false;
      out.kind = Value::kEmpty;
      return true;
    case VT_I2:
      out.kind = Value::kInteger;
      out.integer = byref ? *v.piVal : v.iVal;
      return true;
    case VT_I4:
      out.kind = Value::kInteger;
      out.integer = byref ? *v.plVal : v.lVal;
      return true;
    case VT_I8:
      out.kind = Value::kInteger;
      out.integer = byref ? *v.pllVal : v.llVal;
      return true;
    case VT_UI4:
      out.kind = Value::kInteger;
      out.integer = byref ? *static_cast<const ULONG*>(v.byref) : v.ulVal;
      return true;
    case VT_BOOL:
      out.kind = Value::kInteger;
      // Any value but VARIANT_FALSE counts as true and is normalised to -1. As a result true
      // becomes the text "-1" and is out of range for VT_UI4.
      out.integer = (byref ? *v.pboolVal : v.boolVal) != VARIANT_FALSE ? -1 : 0;
      return true;
    case VT_R4:
      out.kind = Value::kReal;
      out.real = byref ? *v.pfltVal : v.fltVal;
      out.single = true;
      return true;
    case VT_R8:
      out.kind = Value::kReal;
      out.real = byref ? *v.pdblVal : v.dblVal;
      return true;
    case VT_BSTR: {
      const BSTR text = byref ? *v.pbstrVal : v.bstrVal;
      out.kind = Value::kText;
      // A null BSTR reads as empty text: SysStringLen gives 0 for it, and assign still gets a
      // valid pointer.
      out.text.assign(text != nullptr ? text : L"", SysStringLen(text));
      return true;
    }
    default:
      return false;
  }
}

// The text without the blanks around it, as narrow characters; false for a character outside ASCII.
bool Trimmed(const std::wstring& text, std::string& out) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && (text[from] == L' ' || text[from] == L'\t')) ++from;
  while (to > from && (text[to - 1] == L' ' || text[to - 1] == L'\t')) --to;
  out.clear();
  for (std::size_t i = from; i < to; ++i) {
    // Null characters are refused too, so text with one inside can't pass as a shorter number or
    // word.
    if (text[i] <= 0 || text[i] > 127) return false;
    out.push_back(static_cast<char>(text[i]));
  }
  return true;
}

// A number written in decimal: digits with an optional sign, point and exponent (no "inf", "nan" or hex).
bool ParseNumber(const std::wstring& text, Value& out) {
  std::string narrow;
  // Blank text is not a number, unlike VT_EMPTY, which the conversions below read as zero.
  if (!Trimmed(text, narrow) || narrow.empty()) return false;
  // Needed because from_chars would accept "inf" and "nan" by itself. The order of the characters
  // is left for from_chars to judge.
  for (const char c : narrow) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') {
      return false;
    }
  }
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  // from_chars takes a leading minus but no plus, so the plus is skipped here. The next test stops
  // "+-5" from passing as -5.
  const char* digits = (*first == '+') ? first + 1 : first;
  if (digits != first && digits < last && (*digits == '-' || *digits == '+')) return false;
  long long integer = 0;
  auto [endInteger, errInteger] = std::from_chars(digits, last, integer);
  // Whole numbers are tried first because a double would round large ones, such as
  // 9007199254740993. "1e3", "2.0" and whole numbers beyond 64 bits don't pass here and go on to
  // be read as reals.
  if (errInteger == std::errc() && endInteger == last) {
    out.kind = Value::kInteger;
    out.integer = integer;
    return true;
  }
  double real = 0.0;
  auto [endReal, errReal] = std::from_chars(digits, last, real);
  if (errReal != std::errc() || endReal != last || !std::isfinite(real)) return false;
  out.kind = Value::kReal;
  out.real = real;
  return true;
}

// Compares without regard to case, by lowering the text alone; word must therefore be given in
// lower case.
bool IsWord(const std::wstring& text, const char* word) {
  std::string narrow;
  if (!Trimmed(text, narrow) || narrow.size() != std::char_traits<char>::length(word)) return false;
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(narrow[i])) != word[i]) return false;
  }
  return true;
}

// The value as a whole number in [lowest, highest]: reals rounded to the nearest, halves to even.
HRESULT ToInteger(const Value& value, long long lowest, long long highest, long long& out) {
  // Works on a copy, in which ParseNumber replaces the text kind with an integer or a real.
  Value number = value;
  if (value.kind == Value::kText && !ParseNumber(value.text, number)) return DISP_E_TYPEMISMATCH;
  switch (number.kind) {
    case Value::kEmpty:
      out = 0;
      return S_OK;
    case Value::kInteger:
      if (number.integer < lowest || number.integer > highest) return DISP_E_OVERFLOW;
      out = number.integer;
      return S_OK;
    case Value::kReal: {
      // Rounds before the range test, in the current rounding mode, by default to even: 2.5 gives
      // 2 and 3.5 gives 4. For VT_I2, 32767.4 therefore fits, while 32767.5 becomes 32768 and
      // overflows.
      const double rounded = std::nearbyint(number.real);
      // The bounds as doubles: 2^63 itself is out of range for the 64-bit type, its neighbour below is in.
      if (!std::isfinite(rounded) || rounded < static_cast<double>(lowest) ||
          rounded >= static_cast<double>(highest) + 1.0) {
        return DISP_E_OVERFLOW;
      }
      out = static_cast<long long>(rounded);
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToReal(const Value& value, double& out) {
  Value number = value;
  if (value.kind == Value::kText && !ParseNumber(value.text, number)) return DISP_E_TYPEMISMATCH;
  switch (number.kind) {
    case Value::kEmpty:
      out = 0.0;
      return S_OK;
    case Value::kInteger:
      // Exact up to 2^53 in magnitude; larger whole numbers may be rounded to the nearest double.
      out = static_cast<double>(number.integer);
      return S_OK;
    case Value::kReal:
      out = number.real;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToBool(const Value& value, bool& out) {
  // The two words are tried before numbers. Other text must parse as a number, so "0.0" is false,
  // "2" is true and "yes" is a type mismatch.
  if (value.kind == Value::kText) {
    if (IsWord(value.text, "true")) {
      out = true;
      return S_OK;
    }
    if (IsWord(value.text, "false")) {
      out = false;
      return S_OK;
    }
  }
  double number = 0.0;
  const HRESULT hr = ToReal(value, number);
  if (FAILED(hr)) return hr;
  out = number != 0.0;
  return S_OK;
}

std::wstring ToText(const Value& value) {
  // Ample for both kinds: a 64-bit integer needs at most 20 characters and the shortest form of a
  // double at most 24.
  char buffer[64];
  std::to_chars_result result{buffer, std::errc()};
  switch (value.kind) {
    case Value::kEmpty:
      return std::wstring();
    case Value::kText:
      return value.text;
    case Value::kInteger:
      result = std::to_chars(buffer, buffer + sizeof(buffer), value.integer);
      break;
    case Value::kReal:
      // to_chars writes the shortest text that reads back as the same value of its type. Going
      // through float turns a single 0.1 into "0.1"; as a double it would show the digits of its
      // rounding error.
      result = value.single ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value.real))
                            : std::to_chars(buffer, buffer + sizeof(buffer), value.real);
      break;
  }
  // to_chars adds no terminator, so result.ptr marks the end of the text.
  return std::wstring(buffer, result.ptr);
}

// Fills the member of out that belongs to vt, and sets the type last, on success. After a failure
// out thus doesn't claim a value it never received.
HRESULT Convert(const Value& value, VARTYPE vt, VARIANT& out) {
  long long integer = 0;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_I2:
      // The limits of the target type are passed on, so one routine serves all four integer types.
      hr = ToInteger(value, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(), integer);
      out.iVal = static_cast<SHORT>(integer);
      break;
    case VT_I4:
      hr = ToInteger(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), integer);
      out.lVal = static_cast<LONG>(integer);
      break;
    case VT_I8:
      hr = ToInteger(value, std::numeric_limits<LONGLONG>::min(), std::numeric_limits<LONGLONG>::max(), integer);
      out.llVal = integer;
      break;
    case VT_UI4:
      hr = ToInteger(value, 0, std::numeric_limits<ULONG>::max(), integer);
      out.ulVal = static_cast<ULONG>(integer);
      break;
    case VT_R4: {
      double real = 0.0;
      hr = ToReal(value, real);
      // A double such as 1e39 is finite but exceeds FLOAT, so it is reported as an overflow.
      if (SUCCEEDED(hr) && std::fabs(real) > std::numeric_limits<FLOAT>::max()) hr = DISP_E_OVERFLOW;
      out.fltVal = static_cast<FLOAT>(real);
      break;
    }
    case VT_R8:
      hr = ToReal(value, out.dblVal);
      break;
    case VT_BOOL: {
      bool flag = false;
      hr = ToBool(value, flag);
      out.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    }
    case VT_BSTR: {
      const std::wstring text = ToText(value);
      out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      if (out.bstrVal == nullptr) return E_OUTOFMEMORY;
      break;
    }
    // Targets outside the list are refused, VT_EMPTY among them.
    default:
      return DISP_E_TYPEMISMATCH;
  }
  if (SUCCEEDED(hr)) out.vt = vt;
  return hr;
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT /*flags*/, VARTYPE vt) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  Value value;
  // Text "2.5" asked for as VT_I4 is read here as text, parsed by ToInteger as a real and rounded
  // to 2.
  if (!Read(*src, value)) return DISP_E_TYPEMISMATCH;
  // The conversion goes into a local variant, so a failure returns with dest unchanged. On success
  // the move releases what dest held and takes over the result.
  VARIANT result;
  const HRESULT hr = Convert(value, vt, result);
  if (FAILED(hr)) return hr;
  // The source was read in full before dest is released, so dest may be src.
  *dest = std::move(result);
  return S_OK;
}
