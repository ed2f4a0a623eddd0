// Rows of numbers as comma-separated text, written and read in the C locale.
#include "Lib3d/Ge3d/NumberText.h"

#include <locale.h>
#include <wchar.h>

#include "Lib3d/Base/Assert.h"

namespace GE3D {

namespace {

// The C locale as an object, so that reading numbers does not depend on the process locale (the user
// interface may set a locale whose decimal separator is a comma).
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The leading number of a trimmed piece as the C library's wide conversion reads it; 0.0 when there is none.
double ReadLeadingNumber(const CString& piece) {
  const wchar_t* begin = piece.GetString();
  wchar_t* end = nullptr;
  const double value = wcstod_l(begin, &end, CLocale());
  return end == begin ? 0.0 : value;
}

}  // namespace

CString getStrFormatT(unsigned componentCnt, int decimals) {
  GE3D_ASSERT(componentCnt > 0);
  CString item;
  item.Format(L"%%.%df", decimals);
  CString format = item;
  for (unsigned i = 1; i < componentCnt; ++i) format += L"," + item;
  return format;
}

std::vector<double> ParseDoubles(const CString& text) {
  std::vector<double> values;
  // A separator at the end, so that the last piece runs to the end of the text.
  const std::wstring source = text.Str() + L",";
  std::size_t start = 0;
  for (std::size_t comma = source.find(L',', start); comma != std::wstring::npos;
       start = comma + 1, comma = source.find(L',', start)) {
    CString piece(source.substr(start, comma - start));
    piece.Trim();
    values.push_back(ReadLeadingNumber(piece));
  }
  return values;
}

CString NumbersToStr(const double* values, unsigned count, int decimals) {
  const CString format = getStrFormatT(count, decimals);
  std::vector<PLATFORM::FormatArg> args;
  args.reserve(count);
  for (unsigned i = 0; i < count; ++i) args.push_back(PLATFORM::MakeFormatArg(values[i]));
  CString text;
  text.FormatV(format, args);
  return text;
}

}  // namespace GE3D
