// The colour value of the display engine and of the settings: red, green, blue and alpha from 0 to 1.
#pragma once

#include "LibPlatform/CString.h"

namespace DRAWING {

class Color {
 public:
  Color() = default;
  Color(float red, float green, float blue, float alpha = 1.0f)
      : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
  Color(const Color&) = default;
  Color& operator=(const Color&) = default;
  virtual ~Color() = default;

  // The four components kept in the settings store under "<prefix>R", "<prefix>G", "<prefix>B" and
  // "<prefix>A" as real numbers; each missing or unreadable one takes the default's component.
  static Color ReadReg(const CString& section, const CString& keyPrefix, const Color& def);
  void WriteReg(const CString& section, const CString& keyPrefix) const;

  friend bool operator==(const Color& a, const Color& b) {
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_alpha == b.m_alpha;
  }

  float m_red = 1.0f;
  float m_green = 1.0f;
  float m_blue = 1.0f;
  float m_alpha = 1.0f;
};

}  // namespace DRAWING
