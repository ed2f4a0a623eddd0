// The flattened outline of a text laid out in a font: figures of points joined by straight segments, in
// logical units of a cell whose top left corner is the origin, y growing downward.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/WinTypes.h"

namespace GE3D {

struct TextPath {
  // Point types, with the values of the Windows path functions.
  static constexpr BYTE PT_CLOSEFIGURE = 0x01;
  static constexpr BYTE PT_LINETO = 0x02;
  static constexpr BYTE PT_MOVETO = 0x06;

  struct Point {
    double x;
    double y;
    BYTE type;  // PT_MOVETO starts a figure; PT_LINETO continues it, with PT_CLOSEFIGURE on its last point
  };
  std::vector<Point> points;
};

// The outline of text written from the origin (top left of the first character cell) in the font face
// (resolved through fontconfig, so "Arial" gives its metric-compatible or default substitute; characters the
// face lacks come from the next font that has them). cellHeight is the height of the character cell
// (ascent plus descent) in logical units; 0 selects a default height of 16. Curves are flattened into
// segments no farther than cellHeight / 512 from the curve. Safe to call from any thread.
// Throws GE3D::Exception when no font can be loaded.
TextPath MakeTextPath(const CString& text, int cellHeight, const CString& face);

}  // namespace GE3D
