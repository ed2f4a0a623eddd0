// The colour value of the display engine and of the settings.
#include "Lib3d/Util/Color.h"

#include "Lib3d/Util/RegHelper.h"

namespace DRAWING {

namespace {
// Keeps a colour in the settings as four real values, one for each component. The key is the
// prefix followed by R, G, B or A, so the prefix "Back" gives "BackR". Reading and writing must
// use the same letters, and reading passes the matching component of def as the default.
CString ComponentKey(const wchar_t* format, const CString& prefix) {
  CString key;
  key.Format(format, prefix);
  return key;
}
}  // namespace

Color Color::ReadReg(const CString& section, const CString& keyPrefix, const Color& def) {
  UTIL::RegHelper reg(section);
  Color c;
  c.m_red = static_cast<float>(reg.ReadReal(ComponentKey(L"%sR", keyPrefix), def.m_red));
  c.m_green = static_cast<float>(reg.ReadReal(ComponentKey(L"%sG", keyPrefix), def.m_green));
  c.m_blue = static_cast<float>(reg.ReadReal(ComponentKey(L"%sB", keyPrefix), def.m_blue));
  c.m_alpha = static_cast<float>(reg.ReadReal(ComponentKey(L"%sA", keyPrefix), def.m_alpha));
  return c;
}

void Color::WriteReg(const CString& section, const CString& keyPrefix) const {
  // Declared first and so destroyed last: the batch spans all four writes and outlives reg.
  UTIL::RegHelper::Batch batch;
  UTIL::RegHelper reg(section);
  reg.WriteReal(ComponentKey(L"%sR", keyPrefix), m_red);
  reg.WriteReal(ComponentKey(L"%sG", keyPrefix), m_green);
  reg.WriteReal(ComponentKey(L"%sB", keyPrefix), m_blue);
  reg.WriteReal(ComponentKey(L"%sA", keyPrefix), m_alpha);
}

}  // namespace DRAWING
