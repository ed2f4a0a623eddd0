// The filters of typed characters in edit fields: digits only, or a number of a given form. Text set by the
// program (a spin's "4000.0") and control keys are left alone.
#pragma once

#include <string>

class wxTextCtrl;

namespace CT {

// Filters what is typed into the edit from now on, for the life of the control.
void AllowDigitsOnly(wxTextCtrl* edit);

// What a number field does with one typed character.
enum class NumberKey {
  kPass,          // the character goes in
  kDrop,          // the character is dropped
  kDecimalPoint,  // the character stands for the decimal point: '.' goes in instead
};

// The decision for the character typed into a number field whose text is `text`, the selection [from, to) (which
// the character replaces): digits pass; the minus sign passes where negatives are allowed, at the start of a text
// that keeps none; the decimal point passes where decimals are allowed and the text keeps none, and so does the
// locale's decimal separator (a comma in many locales), which becomes '.': the fields read numbers in the C locale.
NumberKey TypedNumberKey(wchar_t typed, const std::wstring& text, long from, long to, bool decimals, bool negatives,
                         wchar_t localeSeparator);

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG of the environment), whatever locale the
// process runs in; '.' when the environment names none or one that is not installed.
wchar_t UserDecimalSeparator();

}  // namespace CT
