// The filters of typed characters in edit fields.
#include "LibCtrl/DigitsFilter.h"

#include <langinfo.h>
#include <locale.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace CT {

void AllowDigitsOnly(wxTextCtrl* edit) {
  edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    // Keys without a character (arrows, Delete) and control characters (Backspace, Tab, Ctrl+V) pass.
    if (key == WXK_NONE || key < WXK_SPACE || key == WXK_DELETE || event.HasAnyModifiers() ||
        (key >= '0' && key <= '9')) {
      event.Skip();
    }
  });
}

NumberKey TypedNumberKey(wchar_t typed, const std::wstring& text, long from, long to, bool decimals, bool negatives,
                         wchar_t localeSeparator) {
  if (typed >= L'0' && typed <= L'9') return NumberKey::kPass;
  const long length = static_cast<long>(text.size());
  from = std::min(std::max(from, 0L), length);
  to = std::min(std::max(to, from), length);
  const std::wstring kept = text.substr(0, from) + text.substr(to);
  if (typed == L'-') {
    return negatives && from == 0 && kept.find(L'-') == std::wstring::npos ? NumberKey::kPass : NumberKey::kDrop;
  }
  if (typed != L'.' && typed != localeSeparator) return NumberKey::kDrop;
  // A decimal point never stands before the sign.
  if (!decimals || kept.find(L'.') != std::wstring::npos || kept.substr(from).find(L'-') != std::wstring::npos) {
    return NumberKey::kDrop;
  }
  return typed == L'.' ? NumberKey::kPass : NumberKey::kDecimalPoint;
}

wchar_t UserDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return L'.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // A one-byte separator (the comma, the point); a separator outside ASCII is left to the point.
  const wchar_t separator = radix && radix[0] != '\0' && radix[1] == '\0' && static_cast<unsigned char>(radix[0]) < 0x80
                                ? static_cast<wchar_t>(radix[0])
                                : L'.';
  freelocale(user);
  return separator;
}

}  // namespace CT
