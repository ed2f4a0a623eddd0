// Text outlines through fontconfig (choosing the fonts) and FreeType (the glyph outlines).
#include "Lib3d/Ge3d/TextPath.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Lib3d/Base/Exception.h"

namespace GE3D {
namespace {

constexpr int kDefaultCellHeight = 16;

// One face of a font file, with the measures that place its glyphs in a character cell.
struct FontFace {
  FT_Face face = nullptr;
  double cellUnits = 0;    // ascent plus descent, font units
  double ascentUnits = 0;  // font units above the baseline
};

// The fonts for one face name, best first, with the characters each covers.
struct FontList {
  FcFontSet* fonts = nullptr;
  FcCharSet* coverage = nullptr;
};

// FreeType objects are not thread-safe: every use goes through the one cache under its lock.
class FontCache {
 public:
  static FontCache& Get() {
    static FontCache cache;
    return cache;
  }

  std::mutex m_lock;

  FT_Library Library() {
    if (!m_library && FT_Init_FreeType(&m_library) != 0) {
      m_library = nullptr;
      throw Exception(L"The font library could not be started.");
    }
    return m_library;
  }

  // A configuration of our own, so that the process's default one (shared with the toolkit) is neither
  // started nor changed here, and everything this cache made is freed with it.
  FcConfig* Config() {
    if (!m_config) m_config = FcInitLoadConfigAndFonts();
    if (!m_config) throw Exception(L"The font configuration could not be read.");
    return m_config;
  }

  const FontList& Fonts(const CString& face) {
    const std::string name = CStringA(face).GetString();
    auto it = m_lists.find(name);
    if (it != m_lists.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FontList list;
    FcResult result = FcResultNoMatch;
    list.fonts = FcFontSort(Config(), pattern, FcTrue, &list.coverage, &result);
    FcPatternDestroy(pattern);
    if (!list.fonts || list.fonts->nfont == 0) {
      if (list.fonts) FcFontSetDestroy(list.fonts);
      if (list.coverage) FcCharSetDestroy(list.coverage);
      throw Exception(L"No font is installed.");
    }
    return m_lists.emplace(name, list).first->second;
  }

  // The face of the list's font that has the character; the first font when none has it (it shows its
  // missing-glyph box, as the platform would). Null when the font file cannot be read.
  const FontFace* FaceFor(const FontList& list, FcChar32 c) {
    FcPattern* chosen = list.fonts->fonts[0];
    for (int i = 0; i < list.fonts->nfont; ++i) {
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(list.fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
          FcCharSetHasChar(charset, c)) {
        chosen = list.fonts->fonts[i];
        break;
      }
    }
    return Open(chosen);
  }

  const FontFace* Primary(const FontList& list) { return Open(list.fonts->fonts[0]); }

 private:
  FontCache() = default;
  ~FontCache() {
    for (auto& [key, f] : m_faces) {
      if (f.face) FT_Done_Face(f.face);
    }
    if (m_library) FT_Done_FreeType(m_library);
    for (auto& [key, l] : m_lists) {
      FcFontSetDestroy(l.fonts);
      if (l.coverage) FcCharSetDestroy(l.coverage);
    }
    if (m_config) FcConfigDestroy(m_config);
  }

  const FontFace* Open(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::string key = reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(index);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.face ? &it->second : nullptr;
    FontFace f;
    if (FT_New_Face(Library(), reinterpret_cast<const char*>(file), index, &f.face) != 0 ||
        !FT_IS_SCALABLE(f.face)) {
      if (f.face) FT_Done_Face(f.face);
      f.face = nullptr;
    } else {
      // The cell of the platform's fonts is the Windows ascent plus descent where the font has them.
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
      if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        f.ascentUnits = os2->usWinAscent;
        f.cellUnits = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
      } else {
        f.ascentUnits = f.face->ascender;
        f.cellUnits = static_cast<double>(f.face->ascender) - f.face->descender;
      }
      if (f.cellUnits <= 0) f.cellUnits = f.face->units_per_EM;
    }
    auto& stored = m_faces.emplace(key, f).first->second;
    return stored.face ? &stored : nullptr;
  }

  FcConfig* m_config = nullptr;
  FT_Library m_library = nullptr;
  std::map<std::string, FontList> m_lists;
  std::map<std::string, FontFace> m_faces;
};

// Collects the figures of one glyph outline, flattening its curves.
class Flattener {
 public:
  Flattener(TextPath& path, double penX, double baseline, double scale, double tolerance)
      : m_path(path), m_penX(penX), m_baseline(baseline), m_scale(scale), m_tolerance(tolerance) {}

  void Decompose(FT_Outline* outline) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = &MoveTo;
    funcs.line_to = &LineTo;
    funcs.conic_to = &ConicTo;
    funcs.cubic_to = &CubicTo;
    FT_Outline_Decompose(outline, &funcs, this);
    EndFigure();
  }

 private:
  struct P {
    double x, y;
  };

  P Map(const FT_Vector* v) const { return {m_penX + v->x * m_scale, m_baseline - v->y * m_scale}; }

  void Add(P p, BYTE type) { m_path.points.push_back({p.x, p.y, type}); }

  // A figure ends at its last distinct point; returning to the start is the closing flag's job.
  void EndFigure() {
    if (m_figureStart == static_cast<size_t>(-1)) return;
    auto& pts = m_path.points;
    const TextPath::Point start = pts[m_figureStart];
    if (pts.size() - m_figureStart > 1 && pts.back().x == start.x && pts.back().y == start.y) pts.pop_back();
    pts.back().type |= TextPath::PT_CLOSEFIGURE;
    m_figureStart = static_cast<size_t>(-1);
  }

  int Segments(double deviation) const {
    const double n = std::ceil(std::sqrt(deviation / m_tolerance));
    return static_cast<int>(std::clamp(n, 1.0, 64.0));
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    self->EndFigure();
    self->m_figureStart = self->m_path.points.size();
    self->m_last = self->Map(to);
    self->Add(self->m_last, TextPath::PT_MOVETO);
    return 0;
  }

  static int LineTo(const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    self->m_last = self->Map(to);
    self->Add(self->m_last, TextPath::PT_LINETO);
    return 0;
  }

  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    const P p0 = self->m_last, p1 = self->Map(control), p2 = self->Map(to);
    const double dev = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4;
    const int n = self->Segments(dev);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      self->Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y},
                TextPath::PT_LINETO);
    }
    self->m_last = p2;
    return 0;
  }

  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    const P p0 = self->m_last, p1 = self->Map(c1), p2 = self->Map(c2), p3 = self->Map(to);
    const double dev = 0.75 * std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                       std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int n = self->Segments(dev);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      self->Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y},
                TextPath::PT_LINETO);
    }
    self->m_last = p3;
    return 0;
  }

  TextPath& m_path;
  double m_penX, m_baseline, m_scale, m_tolerance;
  P m_last{0, 0};
  size_t m_figureStart = static_cast<size_t>(-1);
};

}  // namespace

TextPath MakeTextPath(const CString& text, int cellHeight, const CString& face) {
  const double cell = cellHeight > 0 ? cellHeight : kDefaultCellHeight;
  const double tolerance = std::max(cell / 512.0, 1e-3);
  TextPath path;
  FontCache& cache = FontCache::Get();
  const std::lock_guard<std::mutex> lock(cache.m_lock);
  const FontList& fonts = cache.Fonts(face);
  const FontFace* primary = cache.Primary(fonts);
  if (!primary) throw Exception(L"The font file could not be read.");
  // Every glyph stands on the primary font's baseline; each font is scaled to the same cell height.
  const double baseline = primary->ascentUnits * cell / primary->cellUnits;
  double penX = 0;
  for (wchar_t c : text.View()) {
    const FontFace* f = cache.FaceFor(fonts, static_cast<FcChar32>(c));
    if (!f) f = primary;
    const double scale = cell / f->cellUnits;
    const FT_UInt glyph = FT_Get_Char_Index(f->face, static_cast<FT_ULong>(c));
    if (FT_Load_Glyph(f->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = f->face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
      Flattener(path, penX, baseline, scale, tolerance).Decompose(&slot->outline);
    }
    penX += slot->advance.x * scale;
  }
  return path;
}

}  // namespace GE3D
