// Flat text on the screen: bitmap glyphs of a font drawn at the current raster position in the current raster
// colour, each glyph advancing the position by its width. Used by the view ports for the statistics text and
// the snap captions.
#pragma once

#include "LibPlatform/CString.h"

namespace GL3D {

class GlyphFont;

class GLStringDrawerW {
 public:
  GLStringDrawerW() = default;
  virtual ~GLStringDrawerW() = default;
  GLStringDrawerW(const GLStringDrawerW&) = delete;
  GLStringDrawerW& operator=(const GLStringDrawerW&) = delete;

  // The font of the face name ("Arial" when empty; fontconfig substitutes an installed face) at the height as a
  // LOGFONT gives it: negative, the character height in pixels; positive, the cell height (ascent plus descent).
  // Fails "m_FontU" when no font is installed at all.
  void CreateW(const CString& face, int height);
  // Draws the text as it stands (no formatting; any length) from the current raster position. A character the
  // face lacks comes from a fallback face that has it; one that no face has shows the face's missing-glyph box.
  // Needs a current context; does nothing before CreateW.
  void DrawW(const CString& text);

 private:
  GlyphFont* m_FontU = nullptr;  // the process's glyph cache keeps it
};

}  // namespace GL3D
