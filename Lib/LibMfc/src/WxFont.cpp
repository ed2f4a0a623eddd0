// Fonts of the system's font settings as wxWidgets fonts.
#include "LibMfc/WxFont.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <cstdlib>

#include "LibGlobal/Global.h"
#include "LibGlobal/SysValFont.h"
#include "LibMfc/WxText.h"

namespace MFC {

wxFont FontFromLogFont(const LOGFONTW& logFont) {
  const wxFont defaultFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  wxFontInfo info(defaultFont.GetFractionalPointSize());
  if (logFont.lfHeight > 0) {
    // The cell height: wxWidgets fits the size so that a line of text is that many pixels high.
    info = wxFontInfo(wxSize(0, logFont.lfHeight));
  } else if (logFont.lfHeight < 0) {
    // The character (em) height, which is the font's size in pixels.
    const int ppi = wxScreenDC().GetPPI().y;
    info = wxFontInfo(std::abs(static_cast<double>(logFont.lfHeight)) * 72.0 / (ppi > 0 ? ppi : 96));
  }
  // wxFontInfo hands the face to the toolkit without checking that it is installed: fontconfig picks the
  // nearest face it knows.
  const CString face(logFont.lfFaceName);
  info.FaceName(face.IsEmpty() ? defaultFont.GetFaceName() : ToWx(face));
  info.Weight(logFont.lfWeight > 0 ? static_cast<int>(logFont.lfWeight) : wxFONTWEIGHT_NORMAL);
  info.Italic(logFont.lfItalic != 0).Underlined(logFont.lfUnderline != 0).Strikethrough(logFont.lfStrikeOut != 0);
  wxFont font(info);
  return font.IsOk() ? font : defaultFont;
}

wxFont FontFromSysVal(const CString& name) {
  LOGFONTW logFont;
  int color = 0;
  GLOBAL::_GetSysVal<GLOBAL::SysValFont>(name)->GetFont(logFont, color);
  return FontFromLogFont(logFont);
}

}  // namespace MFC
