// A font system variable: the font kept as text "height/width/escapement/orientation/weight/italic/
// underline/strike-out/charset/out-precision/clip-precision/quality/pitch-and-family/face name/colour",
// or a height alone, with the parsed font cached.
#pragma once

#include <functional>

#include "LibGlobal/SysValStr.h"
#include "LibPlatform/LogFont.h"
#include "LibPlatform/WinTypes.h"

namespace GLOBAL {

class SysValFont : public SysValStr {
 public:
  explicit SysValFont(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeFont; }
  CString GetTypeName() const override { return L"Font"; }
  // True for a VT_BSTR holding a font text (15 fields, or a height alone).
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  // A VT_BSTR font text replaces the font; anything else throws GE3D::Exception and keeps it.
  void SetValue(VARIANT value) override;
  std::unique_ptr<SysVal> Clone() const override;
  // Replaces the text; the next GetFont reads it.
  void SetValue(const wchar_t* value) override;

  // The font and colour of the text. The first call after the text was set parses it, starting from the
  // regular user-interface font; fields that the text does not give keep that font's values.
  void GetFont(LOGFONTW& font, int& color);
  // Stores both and rewrites the text in the 15-field form.
  void SetFont(const LOGFONTW& font, int color);

  // Whether text is a font text: 15 fields separated by "/", or one field.
  static bool IsFontText(const CString& text);
  // The 15-field text of a font and colour.
  static CString ToFontText(const LOGFONTW& font, int color);

  // The regular user-interface font that parsing starts from. The user interface installs the font of its
  // toolkit; without one, a 9-point regular "DejaVu Sans".
  using DefaultFontProvider = std::function<LOGFONTW()>;
  static DefaultFontProvider SetDefaultFontProvider(DefaultFontProvider provider);
  static LOGFONTW GetDefaultFont();

 private:
  LOGFONTW m_font;
  int m_color = 0;
  bool m_parsed = false;
};

}  // namespace GLOBAL
