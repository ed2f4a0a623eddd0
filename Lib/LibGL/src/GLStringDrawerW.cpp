// Screen text: glyph bitmaps from fontconfig and FreeType, drawn with glBitmap.
#include "LibGL/GLStringDrawerW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GLApi.h"
#include "GlyphCache.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/GLGlobals.h"
#include "LibPlatform/TextConv.h"

namespace GL3D {

// ----- the cache -----

GlyphCache::~GlyphCache() {
  // The fonts go first because they refer to the font sets and to this cache. Faces must be
  // released before the FreeType library that made them.
  m_fonts.clear();
  for (auto& [key, face] : m_faces) {
    if (face) FT_Done_Face(face);
  }
  if (m_library) FT_Done_FreeType(m_library);
  for (auto& [key, set] : m_fontSets) {
    if (set) FcFontSetDestroy(set);
  }
  if (m_config) FcConfigDestroy(m_config);
}

// Returns fontconfig's fonts for a family, best match first. A failure is stored as null too, so
// an unusable name is not searched for again.
FcFontSet* GlyphCache::Fonts(const std::string& name) {
  const auto it = m_fontSets.find(name);
  if (it != m_fontSets.end()) return it->second;
  if (!m_config) m_config = FcInitLoadConfigAndFonts();
  FcFontSet* set = nullptr;
  if (m_config) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a sort: first the configuration's rules, then
    // defaults for what the pattern leaves open.
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters to those ahead of them, which shortens the search
    // in Glyph.
    set = FcFontSort(m_config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    // An empty set becomes null, so whoever gets a set may read fonts[0] without a test.
    if (set && set->nfont == 0) {
      FcFontSetDestroy(set);
      set = nullptr;
    }
  }
  m_fontSets.emplace(name, set);
  return set;
}

// Zero gives 12 pixels, a negative height is the em size itself, and a positive height is a cell
// height to be scaled down to the em. With 2048 units per em and a cell of 2288, height 20 gives
// 20 * 2048 / 2288 = 17.9, rounded to 18.
int GlyphCache::EmPixels(FT_Face face, int height) {
  if (height == 0) return 12;
  if (height < 0) return -height;
  if (!face || face->units_per_EM == 0) return height;
  // FreeType's descender is normally negative, so the subtraction adds the two parts.
  long cell = face->ascender - face->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    const long win = static_cast<long>(os2->usWinAscent) + static_cast<long>(os2->usWinDescent);
    if (win > 0) cell = win;
  }
  if (cell <= 0) return height;
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * face->units_per_EM / cell)));
}

// The returned font belongs to the cache and is shared by callers with the same name and height.
// Null means that no font set was found.
GlyphFont* GlyphCache::Font(const CString& face, int height) {
  const std::string name = PLATFORM::WideToUtf8(face.View());
  const auto key = std::make_pair(name, height);
  const auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second.get();
  FcFontSet* set = Fonts(name);
  if (!set) return nullptr;
  // The best match alone decides the pixel size; fallback fonts in the set are rendered at that
  // same size.
  const int pixels = EmPixels(Face(set->fonts[0]), height);
  return m_fonts.emplace(key, std::make_unique<GlyphFont>(*this, set, pixels)).first->second.get();
}

FT_Face GlyphCache::Face(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  // The index is part of the key because one collection file can hold several faces.
  const std::string key = reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(index);
  const auto it = m_faces.find(key);
  if (it != m_faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!m_library && FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  if (m_library && FT_New_Face(m_library, reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
  m_faces.emplace(key, face);
  return face;
}

// A character that cannot be rendered is stored as null, and one without ink, such as a space,
// keeps only its advance.
const GlyphBitmap* GlyphFont::Glyph(char32_t c) {
  const auto it = m_glyphs.find(c);
  if (it != m_glyphs.end()) return it->second.get();
  // The first font that has the character; the best match (and its missing-glyph box) when none has it.
  FcPattern* chosen = m_fonts->fonts[0];
  for (int i = 0; i < m_fonts->nfont; ++i) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(m_fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, c)) {
      chosen = m_fonts->fonts[i];
      break;
    }
  }
  std::unique_ptr<GlyphBitmap> glyph;
  FT_Face face = m_cache.Face(chosen);
  // The size is set before each load because fonts of different heights share one FT_Face.
  if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_pixels)) == 0 &&
      FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    glyph = std::make_unique<GlyphBitmap>();
    // FreeType's advance is in 64ths of a pixel: 640 is 10 pixels.
    glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (b.pixel_mode == FT_PIXEL_MODE_MONO && b.width > 0 && b.rows > 0) {
      glyph->width = static_cast<int>(b.width);
      glyph->height = static_cast<int>(b.rows);
      glyph->xorig = static_cast<float>(-slot->bitmap_left);
      // glBitmap wants the origin measured up from the bitmap's lower edge: 10 rows with a top of
      // 8 leave 2 rows below the baseline.
      glyph->yorig = static_cast<float>(glyph->height - slot->bitmap_top);
      // One bit per pixel, rounded up to whole bytes: 9 pixels take 2 bytes.
      const int rowBytes = (glyph->width + 7) / 8;
      glyph->bits.resize(static_cast<size_t>(rowBytes) * glyph->height);
      // FreeType's rows run from the top, glBitmap's from the bottom.
      for (int row = 0; row < glyph->height; ++row) {
        // Source rows are pitch bytes apart, which can exceed rowBytes; the target is packed
        // tightly, as the unpack alignment of 1 in DrawW requires.
        const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
        std::memcpy(&glyph->bits[static_cast<size_t>(glyph->height - 1 - row) * rowBytes], src,
                    static_cast<size_t>(rowBytes));
      }
    }
  }
  return m_glyphs.emplace(c, std::move(glyph)).first->second.get();
}

// ----- the drawer -----

void GLStringDrawerW::CreateW(const CString& face, int height) {
  m_FontU = GetGlyphCache().Font(face.IsEmpty() ? CString(L"Arial") : face, height);
  GE3D_ASSERT_AT(m_FontU != nullptr, L"m_FontU", L"", L"CreateW");
}

void GLStringDrawerW::DrawW(const CString& text) {
  if (!m_FontU || text.IsEmpty()) return;
  // The settings below describe the glyph rows: tightly packed, with the leftmost pixel in the
  // highest bit. The caller's pixel store state comes back at the end.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (const wchar_t ch : text.View()) {
    const GlyphBitmap* g = m_FontU->Glyph(static_cast<char32_t>(ch));
    if (!g) continue;
    // A glyph without bits is still sent, since glBitmap moves the raster position by the advance.
    glBitmap(g->width, g->height, g->xorig, g->yorig, g->advance, 0.0f, g->bits.empty() ? nullptr : g->bits.data());
  }
  glPopClientAttrib();
}

}  // namespace GL3D
