// Texts as geometry: the outlines of a string in a font, as closed 2D polylines placed by an anchor.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/TextPath.h"
#include "LibPlatform/CString.h"

// The outlines of str in the font face (empty: "Arial", which fontconfig maps to an installed substitute) at
// the cell height fSize truncated to an integer (0 for a size below 1: the default height), one closed
// polyline per glyph contour (the last point equals the first), x to the right and y upward. The anchor mode
// (row mode / 3: 0 top, 1 middle, 2 bottom; column mode % 3: 0 left, 1 centre, 2 right) says which point of
// the bounding box lies at the origin; any other mode places the bottom left corner there, as 6 does.
// Asserts a non-empty text ("str != _T(\"\")") and "fSize > 0.0"; a size too large for the platform's
// integer cell height fails "fSize < 2147483648.0".
std::vector<std::vector<GE3D::Point2d>> CreateStrFromGDIPath(const CString& str, int mode, double fSize,
                                                             const CString& face);
// The same outlines into out, which is emptied first.
void CreateStrFromGDIPath(std::vector<std::vector<GE3D::Point2d>>& out, const CString& str, int mode, double fSize,
                          const CString& face);

// Appends the figures of a flattened path to out, one polyline per figure: a point of type PT_MOVETO ends the
// current polyline and starts a new one; every point is taken as (x, h - y), turning the path's downward y
// upward. The close flags are not examined: closing is the caller's step.
void _CreateLineSegFromGDIPath(const GE3D::TextPath& path, double h, std::vector<std::vector<GE3D::Point2d>>& out);
