// Conversions of automation values among numbers, booleans and texts: the values, the rounding, the ranges, the
// texts that are no numbers, and the conversion in place.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "LibPlatform/ComError.h"
#include "LibPlatform/Variant.h"

namespace {

// The conversions are checked by table: each row builds a source variant, converts it and compares
// the returned code and the destination. Text and Of build the sources, and Show turns a variant
// into a string that starts with its type, so one string comparison covers both type and value.
// Separate tests cover what the table's fixed pattern cannot: the same variant as source and
// destination, a value held by reference, and the texts of ComError.
VARIANT Text(const wchar_t* text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// The value arrives in its own type T and is cast only to the member that vt selects. With a
// double parameter, 9007199254740993 (2^53 + 1) would already be rounded to 9007199254740992
// before it reached llVal.
template <class T>
VARIANT Of(VARTYPE vt, T value) {
  VARIANT v;
  v.vt = vt;
  switch (vt) {
    case VT_I2:
      v.iVal = static_cast<SHORT>(value);
      break;
    case VT_I4:
      v.lVal = static_cast<LONG>(value);
      break;
    case VT_I8:
      v.llVal = static_cast<LONGLONG>(value);
      break;
    case VT_UI4:
      v.ulVal = static_cast<ULONG>(value);
      break;
    case VT_R4:
      v.fltVal = static_cast<FLOAT>(value);
      break;
    case VT_R8:
      v.dblVal = static_cast<DOUBLE>(value);
      break;
    case VT_BOOL:
      // VARIANT_TRUE is -1, not 1, which is why the rows that turn a true boolean into a number or
      // a text expect -1.
      v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      // Other types get only their tag; no value member is set.
      break;
  }
  return v;
}

// The value of a converted variant as text, for comparing ("I4 12", "BSTR '0.1'", "BOOL true").
std::string Show(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return "I2 " + std::to_string(v.iVal);
    case VT_I4:
      return "I4 " + std::to_string(v.lVal);
    case VT_I8:
      return "I8 " + std::to_string(v.llVal);
    case VT_UI4:
      return "UI4 " + std::to_string(v.ulVal);
    case VT_R4:
      return "R4 " + std::to_string(v.fltVal);
    case VT_R8:
      // std::to_string prints six decimals, so 12.5 shows as 12.500000 and a difference beyond the
      // sixth decimal does not show.
      return "R8 " + std::to_string(v.dblVal);
    case VT_BOOL:
      // A boolean holding anything but the two constants shows as "?", so a conversion that stored
      // 1 for true would fail its row.
      return std::string("BOOL ") + (v.boolVal == VARIANT_TRUE ? "true" : v.boolVal == VARIANT_FALSE ? "false" : "?");
    case VT_BSTR: {
      std::string text;
      // The narrowing to char is enough for the ASCII results in the table; other characters would
      // not be shown faithfully.
      for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i) text.push_back(static_cast<char>(v.bstrVal[i]));
      return "BSTR '" + text + "'";
    }
    default:
      return "vt " + std::to_string(v.vt);
  }
}

struct ChangeCase {
  const char* label;
  // A function rather than a finished variant: the source is built when the test runs, not when
  // the table is registered.
  std::function<VARIANT()> source;
  VARTYPE vt;
  HRESULT hr;
  std::string result;  // Show of the result; empty for a failure
};

class VariantChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(VariantChange, GivesTheValueOrTheError) {
  const ChangeCase& c = GetParam();
  const VARIANT source = c.source();
  // The destination starts with a text that no row expects as a result, so a failed conversion
  // that cleared or changed it is noticed.
  VARIANT dest = Text(L"before");
  const HRESULT hr = VariantChangeType(&dest, &source, 0, c.vt);
  EXPECT_EQ(hr, c.hr) << c.label;
  // A failure leaves dest as it was.
  EXPECT_EQ(Show(dest), SUCCEEDED(hr) ? c.result : "BSTR 'before'") << c.label;
}

// At namespace scope, so that the table's lambdas can use it without a capture.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two errors differ: a text that is no number is a type mismatch, while a number the target
// cannot hold is an overflow, such as 40000 for I2, whose largest value is 32767. NaN counts as an
// overflow too. 9223372036854775808.0 is 2^63, one above the largest I8 and exact as a double, so
// it tests the upper bound itself. The R4 row with 0.1f expects '0.1'; printing the value as a
// double would give 0.10000000149011612.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantChange,
    ::testing::Values(
        // Texts into numbers: C-locale digits, blanks around them allowed, reals rounded halves to even.
        ChangeCase{"text to I4", [] { return Text(L"12"); }, VT_I4, S_OK, "I4 12"},
        ChangeCase{"blanks and sign", [] { return Text(L"  -7\t"); }, VT_I2, S_OK, "I2 -7"},
        ChangeCase{"plus sign", [] { return Text(L"+8"); }, VT_I8, S_OK, "I8 8"},
        ChangeCase{"2.5 rounds to 2", [] { return Text(L"2.5"); }, VT_I4, S_OK, "I4 2"},
        ChangeCase{"3.5 rounds to 4", [] { return Text(L"3.5"); }, VT_I4, S_OK, "I4 4"},
        ChangeCase{"text to R8", [] { return Text(L"12.5"); }, VT_R8, S_OK, "R8 12.500000"},
        ChangeCase{"exponent", [] { return Text(L"1e3"); }, VT_R8, S_OK, "R8 1000.000000"},
        ChangeCase{"text to R4", [] { return Text(L"0.25"); }, VT_R4, S_OK, "R4 0.250000"},
        ChangeCase{"text to UI4", [] { return Text(L"4000000000"); }, VT_UI4, S_OK, "UI4 4000000000"},
        ChangeCase{"letters", [] { return Text(L"abc"); }, VT_I4, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"digits then letters", [] { return Text(L"12abc"); }, VT_I4, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"empty text", [] { return Text(L""); }, VT_R8, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"decimal comma", [] { return Text(L"1,5"); }, VT_R8, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"infinity", [] { return Text(L"inf"); }, VT_R8, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"hexadecimal", [] { return Text(L"0x10"); }, VT_I4, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"two signs", [] { return Text(L"+-1"); }, VT_I4, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"too large for I2", [] { return Text(L"40000"); }, VT_I2, DISP_E_OVERFLOW, ""},
        ChangeCase{"negative for UI4", [] { return Text(L"-1"); }, VT_UI4, DISP_E_OVERFLOW, ""},
        ChangeCase{"too large for R4", [] { return Text(L"1e300"); }, VT_R4, DISP_E_OVERFLOW, ""},
        // Texts into booleans: the words in any case, or a number.
        ChangeCase{"TRUE", [] { return Text(L"TRUE"); }, VT_BOOL, S_OK, "BOOL true"},
        ChangeCase{"false", [] { return Text(L" false "); }, VT_BOOL, S_OK, "BOOL false"},
        ChangeCase{"number 2", [] { return Text(L"2"); }, VT_BOOL, S_OK, "BOOL true"},
        ChangeCase{"number 0", [] { return Text(L"0"); }, VT_BOOL, S_OK, "BOOL false"},
        ChangeCase{"yes is no boolean text", [] { return Text(L"yes"); }, VT_BOOL, DISP_E_TYPEMISMATCH, ""},
        // Numbers and booleans into texts.
        ChangeCase{"I4 to text", [] { return Of(VT_I4, -42); }, VT_BSTR, S_OK, "BSTR '-42'"},
        ChangeCase{"UI4 to text", [] { return Of(VT_UI4, 4000000000u); }, VT_BSTR, S_OK, "BSTR '4000000000'"},
        ChangeCase{"I8 to text", [] { return Of(VT_I8, 9007199254740993LL); }, VT_BSTR, S_OK,
                   "BSTR '9007199254740993'"},
        ChangeCase{"R8 shortest", [] { return Of(VT_R8, 0.1); }, VT_BSTR, S_OK, "BSTR '0.1'"},
        ChangeCase{"R8 2.5", [] { return Of(VT_R8, 2.5); }, VT_BSTR, S_OK, "BSTR '2.5'"},
        ChangeCase{"R8 large", [] { return Of(VT_R8, 1e21); }, VT_BSTR, S_OK, "BSTR '1e+21'"},
        ChangeCase{"R4 shortest", [] { return Of(VT_R4, 0.1f); }, VT_BSTR, S_OK, "BSTR '0.1'"},
        ChangeCase{"BOOL true to text", [] { return Of(VT_BOOL, true); }, VT_BSTR, S_OK, "BSTR '-1'"},
        ChangeCase{"BOOL false to text", [] { return Of(VT_BOOL, false); }, VT_BSTR, S_OK, "BSTR '0'"},
        // Among numbers and booleans.
        ChangeCase{"R8 to I4 half to even", [] { return Of(VT_R8, -2.5); }, VT_I4, S_OK, "I4 -2"},
        ChangeCase{"R8 too large for I4", [] { return Of(VT_R8, 1e10); }, VT_I4, DISP_E_OVERFLOW, ""},
        ChangeCase{"NaN to I4", [] { return Of(VT_R8, kNaN); }, VT_I4, DISP_E_OVERFLOW, ""},
        ChangeCase{"2^63 to I8", [] { return Of(VT_R8, 9223372036854775808.0); }, VT_I8, DISP_E_OVERFLOW, ""},
        ChangeCase{"I4 to R8", [] { return Of(VT_I4, 7); }, VT_R8, S_OK, "R8 7.000000"},
        ChangeCase{"I2 to UI4", [] { return Of(VT_I2, 5); }, VT_UI4, S_OK, "UI4 5"},
        ChangeCase{"BOOL true to I4", [] { return Of(VT_BOOL, true); }, VT_I4, S_OK, "I4 -1"},
        ChangeCase{"BOOL true to R8", [] { return Of(VT_BOOL, true); }, VT_R8, S_OK, "R8 -1.000000"},
        ChangeCase{"R8 to BOOL", [] { return Of(VT_R8, 0.5); }, VT_BOOL, S_OK, "BOOL true"},
        ChangeCase{"I4 to BOOL", [] { return Of(VT_I4, 0); }, VT_BOOL, S_OK, "BOOL false"},
        // Nothing, and types outside the list.
        ChangeCase{"empty to text", [] { return VARIANT(); }, VT_BSTR, S_OK, "BSTR ''"},
        ChangeCase{"empty to I4", [] { return VARIANT(); }, VT_I4, S_OK, "I4 0"},
        ChangeCase{"null",
                   [] {
                     // Null is refused, unlike the empty variant above, which converts to 0 or to
                     // an empty text.
                     VARIANT v;
                     v.vt = VT_NULL;
                     return v;
                   },
                   VT_I4, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"to a date", [] { return Of(VT_I4, 1); }, VT_DATE, DISP_E_TYPEMISMATCH, ""},
        ChangeCase{"from a date",
                   [] {
                     // Only the tag is set, as the row expects the type itself to be refused.
                     VARIANT v;
                     v.vt = VT_DATE;
                     return v;
                   },
                   VT_BSTR, DISP_E_TYPEMISMATCH, ""}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "2.5 rounds to 2" becomes
      // "2_5_rounds_to_2". Names must be unique in the suite: two labels that differ only in
      // punctuation would clash.
      std::string name;
      for (const char* c = info.param.label; *c != '\0'; ++c) name.push_back(std::isalnum(*c) ? *c : '_');
      return name;
    });

TEST(VariantChangeTypeInPlace, ReplacesTheTextItHeld) {
  VARIANT v = Text(L"5");
  // Source and destination are one variant, so the text must be read before it is released or
  // overwritten.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(Show(v), "I4 5");
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(v), "BSTR '5'");
  EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_R8), S_OK);
  // A missing destination is reported by the return code.
  EXPECT_EQ(VariantChangeType(nullptr, &v, 0, VT_R8), E_INVALIDARG);
}

TEST(VariantChangeTypeByReference, ReadsTheValueReferredTo) {
  double value = 2.5;
  VARIANT v;
  // With VT_BYREF the variant holds a pointer to the caller's double, which must outlive the
  // conversion.
  v.vt = VT_R8 | VT_BYREF;
  v.pdblVal = &value;
  VARIANT text;
  ASSERT_EQ(VariantChangeType(&text, &v, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(text), "BSTR '2.5'");
  // A reference to nothing gives an error code instead of being followed.
  v.pdblVal = nullptr;
  EXPECT_EQ(VariantChangeType(&text, &v, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

TEST(ComError, CarriesTheCodeAndItsText) {
  const PLATFORM::ComError mismatch(DISP_E_TYPEMISMATCH);
  EXPECT_EQ(mismatch.Error(), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(mismatch.Description(), CString(L"Type mismatch."));
  EXPECT_STREQ(mismatch.what(), "Type mismatch.");
  // A code without a text of its own is shown as eight hexadecimal digits. The cast is needed
  // because the literal is unsigned and HRESULT is signed.
  EXPECT_EQ(PLATFORM::ComError(static_cast<HRESULT>(0x80004006u)).Description(), CString(L"Error 0x80004006."));
  // A text passed in takes precedence over the one belonging to the code.
  EXPECT_EQ(PLATFORM::ComError(E_INVALIDARG, L"own text").Description(), CString(L"own text"));
  EXPECT_EQ(PLATFORM::ComError(E_FAIL).Description(), CString(L"Unspecified error."));
}

}  // namespace
