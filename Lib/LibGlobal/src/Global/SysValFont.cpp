// A font system variable: the font kept as text, with the parsed font cached.
#include "LibGlobal/SysValFont.h"

#include <cwchar>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/TextHelper.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibGlobal/Captions.h"

namespace GLOBAL {

namespace {

// Keeps a font as one text of slash-separated fields and hands it out as a LOGFONTW plus a colour.
// Setting a text clears m_parsed, and the next GetFont parses it, starting from the default font
// for whatever the text leaves out. GetFont then passes the result to SetFont, which replaces
// font, colour and text together, so the cache and the text agree while m_parsed is true. The
// default font comes from a replaceable provider that the variables share, or from a built-in font
// when no provider is set.
constexpr int kFontFields = 15;

// Returns one piece more than there are slashes, since empty pieces are kept: "a//b" gives three
// and an empty text gives one empty piece. The result is therefore never empty.
std::vector<CString> FontPieces(const CString& text) {
  std::vector<CString> pieces;
  int start = 0;
  for (;;) {
    const int at = text.Find(L'/', start);
    CString piece = at < 0 ? text.Mid(start) : text.Mid(start, at - start);
    piece.Trim();
    pieces.push_back(piece);
    if (at < 0) return pieces;
    start = at + 1;
  }
}

// The static is created on the first call, so it is ready even if another file's start-up code
// sets or asks for the default font.
SysValFont::DefaultFontProvider& Provider() {
  static SysValFont::DefaultFontProvider provider;
  return provider;
}

LOGFONTW BuiltInDefaultFont() {
  LOGFONTW font;
  font.lfHeight = -12;  // 9 points at 96 dots per inch
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(font.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
  return font;
}

}  // namespace

SysValFont::SysValFont(const XMLIF::Element* elm) : SysValStr(elm) {}

// Hands back the previous provider so that a caller can restore it later. Passing an empty
// provider brings the built-in font back.
SysValFont::DefaultFontProvider SysValFont::SetDefaultFontProvider(DefaultFontProvider provider) {
  DefaultFontProvider previous = std::move(Provider());
  Provider() = std::move(provider);
  return previous;
}

LOGFONTW SysValFont::GetDefaultFont() { return Provider() ? Provider()() : BuiltInDefaultFont(); }

// Checks the number of fields, not their content: fifteen is a full font and one is a bare height,
// so "abc" and an empty text pass too.
bool SysValFont::IsFontText(const CString& text) {
  const size_t count = FontPieces(text).size();
  return count == kFontFields || count == 1;
}

// The field order here must match the indexes GetFont reads. A font with height -12, weight 400,
// character set 1, face "Arial" and zeros elsewhere, in colour 255, becomes
// "-12/0/0/0/400/0/0/0/1/0/0/0/0/Arial/255".
CString SysValFont::ToFontText(const LOGFONTW& f, int color) {
  CString text;
  text.Format(L"%d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%d/%s/%d", f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation,
              f.lfWeight, static_cast<int>(f.lfItalic), static_cast<int>(f.lfUnderline),
              static_cast<int>(f.lfStrikeOut), static_cast<int>(f.lfCharSet), static_cast<int>(f.lfOutPrecision),
              static_cast<int>(f.lfClipPrecision), static_cast<int>(f.lfQuality), static_cast<int>(f.lfPitchAndFamily),
              f.lfFaceName, color);
  return text;
}

bool SysValFont::CheckValue(const VARIANT& candidate, CString& message) {
  try {
    const CString text = UTIL::ConvAsStr(candidate);
    if (IsFontText(text)) return true;
    message += RefusalText(CString(L"The input value \"") + text + L"\" cannot be converted to a font.");
  } catch (const GE3D::Exception& e) {
    message += RefusalText(e.m_msg);
  }
  return false;
}

void SysValFont::SetValue(VARIANT value) {
  const CString text = UTIL::ConvAsStr(value);
  // The check comes before the store, so a refused text leaves the old value and the cached font
  // as they were.
  if (!IsFontText(text))
    throw GE3D::Exception(CString(L"The input value \"") + text + L"\" cannot be converted to a font.");
  SetValue(text.GetString());
}

void SysValFont::SetValue(const wchar_t* value) {
  SysValStr::SetValue(value);
  m_parsed = false;  // the next GetFont reads the new text
}

std::unique_ptr<SysVal> SysValFont::Clone() const { return std::make_unique<SysValFont>(*this); }

void SysValFont::GetFont(LOGFONTW& font, int& color) {
  if (!m_parsed) {
    LOGFONTW parsed = GetDefaultFont();
    // A text without a colour field keeps the colour the variable already has.
    int parsedColor = m_color;
    const std::vector<CString> pieces = FontPieces(m_value);
    if (pieces.size() == static_cast<size_t>(kFontFields)) {
      int n[13];
      for (int i = 0; i < 13; ++i) n[i] = UTIL::ReadLeadingInt(pieces[static_cast<size_t>(i)]);
      parsed.lfHeight = n[0];
      parsed.lfWidth = n[1];
      parsed.lfEscapement = n[2];
      parsed.lfOrientation = n[3];
      parsed.lfWeight = n[4];
      parsed.lfItalic = static_cast<BYTE>(n[5]);
      parsed.lfUnderline = static_cast<BYTE>(n[6]);
      parsed.lfStrikeOut = static_cast<BYTE>(n[7]);
      parsed.lfCharSet = static_cast<BYTE>(n[8]);
      parsed.lfOutPrecision = static_cast<BYTE>(n[9]);
      parsed.lfClipPrecision = static_cast<BYTE>(n[10]);
      parsed.lfQuality = static_cast<BYTE>(n[11]);
      parsed.lfPitchAndFamily = static_cast<BYTE>(n[12]);
      // The face name keeps at most LF_FACESIZE - 1 characters; a longer one is cut.
      std::wmemset(parsed.lfFaceName, L'\0', LF_FACESIZE);
      std::wcsncpy(parsed.lfFaceName, pieces[13].GetString(), LF_FACESIZE - 1);
      parsedColor = UTIL::ReadLeadingInt(pieces[14]);
    } else if (pieces.size() == 1) {
      // A single field changes the height alone: "-16" gives the default font with lfHeight -16.
      parsed.lfHeight = UTIL::ReadLeadingInt(m_value);
    }
    // Reading a font also rewrites m_value into the fifteen-field form. A text with any other
    // number of fields, which the pointer setter lets in, ends up as the default font here.
    SetFont(parsed, parsedColor);
  }
  font = m_font;
  color = m_color;
}

void SysValFont::SetFont(const LOGFONTW& font, int color) {
  m_font = font;
  m_font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  m_color = color;
  // The text is made from the member, not from the argument, because the member's face name is
  // certain to be terminated.
  m_value = ToFontText(m_font, color);
  m_parsed = true;
}

}  // namespace GLOBAL
