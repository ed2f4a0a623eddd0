// The remembered lengths of the dialogs.
#include "App/DlgRememberedLengths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "App/VelaIfcAccess.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibPlatform/TextConv.h"

namespace {

// The numbers of a text of numbers separated by blanks (spaces or tabs); false when a piece is not a finite number
// or there is none.
bool ParseLengths(const CString& text, std::vector<double>& lengths) {
  // The conversion keeps the digits, blanks and signs that matter here as single bytes, so the
  // offsets below can go straight to from_chars.
  const std::string narrow = PLATFORM::WideToUtf8(text.GetString());
  const std::string_view all = narrow;
  std::size_t start = all.find_first_not_of(" \t");
  while (start != std::string_view::npos) {
    // The last piece has no blank after it, so the search gives npos and min turns that into the
    // text's size. For "0.5 12" the pieces end at 3 and at 6.
    const std::size_t end = std::min(all.find_first_of(" \t", start), all.size());
    double value = 0.0;
    const auto [stop, error] = std::from_chars(all.data() + start, all.data() + end, value);
    // The number must fill its whole piece, so "12mm" is refused. from_chars also reads "inf" and
    // "nan", which is why the value is tested too.
    if (error != std::errc() || stop != all.data() + end || !std::isfinite(value)) return false;
    lengths.push_back(value);
    start = all.find_first_not_of(" \t", end);
  }
  return !lengths.empty();
}

}  // namespace

DlgRememberedLengths::DlgRememberedLengths(UTIL::RegHelper& settings)
    : m_settings(settings), m_current(GetCurrentLengthUnit().millimetres) {
  // NaN stands for a missing unit; with none stored, or one not above 0, the lengths count as
  // being in the current unit and are not converted.
  const double stored = settings.ReadReal(kUnitKey, std::numeric_limits<double>::quiet_NaN());
  m_stored = std::isfinite(stored) && stored > 0.0 ? stored : m_current;
}

double DlgRememberedLengths::ReadLength(const CString& key, double def) const {
  const double value = m_settings.ReadReal(key, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(value)) return def;
  // Equal units skip the arithmetic, so the value comes back unchanged. A 4 stored in metres
  // (1000) and read in millimetres (1) gives 4 * 1000 / 1 = 4000.
  return m_stored == m_current ? value : value * m_stored / m_current;
}

CString DlgRememberedLengths::ReadLengths(const CString& key, const CString& def) const {
  const CString text = m_settings.Read(key, CString());
  // An empty text is told from a missing one by a second default.
  if (text.IsEmpty() && !m_settings.Read(key, L"-").IsEmpty()) return def;
  std::vector<double> lengths;
  // A text that is not a list of numbers is handed back as stored, without conversion.
  if (m_stored == m_current || !ParseLengths(text, lengths)) return text;
  for (double& length : lengths) length = length * m_stored / m_current;
  return LengthsText(lengths);
}

// The unit applies to every length read through these settings, so lengths have to be stored in
// the current unit along with it.
void DlgRememberedLengths::WriteUnit() const { m_settings.WriteReal(kUnitKey, m_current); }

CString LengthsText(std::span<const double> lengths) {
  std::string text;
  for (const double length : lengths) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // It adds no terminating zero, so the end pointer marks the length.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, length).ptr;
    if (!text.empty()) text += ' ';
    text.append(buffer, end);
  }
  return CString(PLATFORM::Utf8ToWide(text).c_str());
}
