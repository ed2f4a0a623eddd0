// The glyph bitmaps of the screen text: fonts chosen by fontconfig and rendered by FreeType as one-bit bitmaps
// in the layout glBitmap takes, cached per face name, pixel height and character for the process's lifetime.
// User-interface thread only.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

namespace GL3D {

// One glyph as glBitmap draws it: rows from the bottom up, each row padded to whole bytes, most significant
// bit first.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  float xorig = 0;    // pixels from the left edge of the bitmap to the pen
  float yorig = 0;    // pixels from the bottom row of the bitmap to the baseline
  float advance = 0;  // pixels the pen moves
  std::vector<std::uint8_t> bits;
};

class GlyphCache;

// The fonts of one face name at one pixel height: the best match first, fallbacks after it.
class GlyphFont {
 public:
  GlyphFont(GlyphCache& cache, FcFontSet* fonts, int pixels) : m_cache(cache), m_fonts(fonts), m_pixels(pixels) {}
  // The glyph of the character from the first font that has it (the best match's missing-glyph box when none
  // has it); null only when the font file cannot be read.
  const GlyphBitmap* Glyph(char32_t c);

 private:
  GlyphCache& m_cache;
  FcFontSet* m_fonts;  // owned by the cache
  int m_pixels;
  std::map<char32_t, std::unique_ptr<GlyphBitmap>> m_glyphs;  // null entries: unreadable
};

class GlyphCache {
 public:
  GlyphCache() = default;
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The fonts of the face name at a height given as a LOGFONT gives it: negative, the character (em) height in
  // pixels; positive, the cell height (ascent plus descent of the best match, its Windows metrics where the
  // face has them); 0, the default of 12 pixels. Null when no font is installed.
  GlyphFont* Font(const CString& face, int height);
  // The em height in pixels of a LOGFONT height for the face (see Font).
  static int EmPixels(FT_Face face, int height);
  // The FreeType face of a font, opened once; null when it cannot be read.
  FT_Face Face(FcPattern* font);

 private:
  FcFontSet* Fonts(const std::string& name);

  FT_Library m_library = nullptr;
  FcConfig* m_config = nullptr;                  // a configuration of our own, freed with the cache
  std::map<std::string, FcFontSet*> m_fontSets;  // by face name; null when nothing matched
  std::map<std::string, FT_Face> m_faces;        // by file and index; null when unreadable
  std::map<std::pair<std::string, int>, std::unique_ptr<GlyphFont>> m_fonts;
};

}  // namespace GL3D
