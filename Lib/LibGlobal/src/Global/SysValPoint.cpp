// Point and matrix system variables: Pt2d, Pt3d, Matrix2d and Matrix3d.
#include "LibGlobal/SysValPoint.h"

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibGlobal/Captions.h"

namespace GLOBAL {

namespace {

// The numbers of a Value text; none when the text is empty.
std::vector<double> ValueNumbers(const XMLIF::Element* elm) {
  const CString text = GetAttrOrEmpty(elm, L"Value");
  return text.IsEmpty() ? std::vector<double>() : GE3D::ParseDoubles(text);
}

// Flattens the matrix row by row, the order in which the constructors read it: entry[1][2] of a 3
// x 3 matrix lands at index 5.
template <class Matrix>
VARIANT EntriesAsVariant(const Matrix& m) {
  std::vector<double> entries;
  for (const auto& row : m.entry) entries.insert(entries.end(), std::begin(row), std::end(row));
  return UTIL::ConvRealsToVariant(std::move(entries));
}

}  // namespace

// Pt2d

SysValPt2d::SysValPt2d(const XMLIF::Element* elm) : SysVal(elm) {
  const auto n = ValueNumbers(elm);
  // With any count other than two the point keeps its initial value, so a malformed default does
  // not stop the definition from loading here.
  if (n.size() == 2) m_value = GE3D::Point2d(n[0], n[1]);
}

bool SysValPt2d::CheckValue(const VARIANT& candidate, CString& message) {
  // The converter is the one SetValue uses, so a check and a later set judge the type of a value
  // alike.
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsPoint2d);
}

// The conversion runs first; if it throws, the stored point is untouched.
void SysValPt2d::SetValue(VARIANT value) { SetValue(UTIL::ConvAsPoint2d(value)); }

VARIANT SysValPt2d::GetVariant() const { return UTIL::ConvRealsToVariant({m_value.x, m_value.y}); }

std::unique_ptr<SysVal> SysValPt2d::Clone() const { return std::make_unique<SysValPt2d>(*this); }

// Pt3d

SysValPt3d::SysValPt3d(const XMLIF::Element* elm) : SysVal(elm) {
  const auto n = ValueNumbers(elm);
  // Exactly three numbers are needed; "1,2" leaves the initial value in place.
  if (n.size() == 3) m_value = GE3D::Point3d(n[0], n[1], n[2]);
}

bool SysValPt3d::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsPoint3d);
}

void SysValPt3d::SetValue(VARIANT value) { SetValue(UTIL::ConvAsPoint3d(value)); }

VARIANT SysValPt3d::GetVariant() const { return UTIL::ConvRealsToVariant({m_value.x, m_value.y, m_value.z}); }

std::unique_ptr<SysVal> SysValPt3d::Clone() const { return std::make_unique<SysValPt3d>(*this); }

// Matrix2d

SysValMatrix2d::SysValMatrix2d(const XMLIF::Element* elm) : SysVal(elm) {
  const auto n = ValueNumbers(elm);
  // Nine numbers fill the 3 x 3 entries row by row, so n[5] goes to entry[1][2]. A shorter or
  // longer list is ignored as a whole, never used in part.
  if (n.size() == 9) {
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) m_value.entry[row][col] = n[static_cast<size_t>(row * 3 + col)];
  }
}

bool SysValMatrix2d::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsMatrix2d);
}

void SysValMatrix2d::SetValue(VARIANT value) { SetValue(UTIL::ConvAsMatrix2d(value)); }

// Gives nine numbers in the order the constructor reads them.
VARIANT SysValMatrix2d::GetVariant() const { return EntriesAsVariant(m_value); }

std::unique_ptr<SysVal> SysValMatrix2d::Clone() const { return std::make_unique<SysValMatrix2d>(*this); }

// Matrix3d

SysValMatrix3d::SysValMatrix3d(const XMLIF::Element* elm) : SysVal(elm) {
  const CString text = GetAttrOrEmpty(elm, L"Value");
  if (!text.IsEmpty()) {
    // The matrix parses its own text instead of going through ValueNumbers. Parsing into a local
    // means that a text which fails halfway cannot leave m_value half filled.
    GE3D::Matrix3d parsed;
    if (parsed.Parse(text) == POINT_PARSE_OK) m_value = parsed;
  }
}

bool SysValMatrix3d::CheckValue(const VARIANT& candidate, CString& message) {
  return ConvertsOrRefuses(candidate, message, UTIL::ConvAsMatrix3d);
}

void SysValMatrix3d::SetValue(VARIANT value) { SetValue(UTIL::ConvAsMatrix3d(value)); }

// Gives the 4 x 4 entries as sixteen numbers, row by row, so entry[1][3] is at index 7.
VARIANT SysValMatrix3d::GetVariant() const { return EntriesAsVariant(m_value); }

std::unique_ptr<SysVal> SysValMatrix3d::Clone() const { return std::make_unique<SysValMatrix3d>(*this); }

}  // namespace GLOBAL
