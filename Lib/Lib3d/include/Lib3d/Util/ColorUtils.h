// The table of colour names: the 140 HTML colour names and the system's own, looked up ignoring case.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/WinTypes.h"
#include "Lib3d/Util/Color.h"

namespace DRAWING {

class ColorUtils {
 public:
  ColorUtils();
  virtual ~ColorUtils();

  // The colour of the name as three bytes, blue first. A name that the table does not hold throws
  // GE3D::Exception "The name of color \"<NAME>\" was not found." with the name upper-cased.
  RGBTRIPLE GetRGB(const CString& name) const;
  // Red, green and blue as byte / 255, alpha 1.
  Color GetColor(const CString& name) const;
  // The packed value 0x00BBGGRR (red in the low byte) in which colour system variables are kept.
  COLORREF GetColorRef(const CString& name) const;

  // The names in the table's order (upper case, ordered by their characters).
  std::vector<CString> GetNames() const;

 private:
  const std::map<std::wstring, RGBTRIPLE>* m_entries;  // shared by every table; built once
};

// red + green x 256 + blue x 65536.
constexpr COLORREF MakeColorRef(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

}  // namespace DRAWING
