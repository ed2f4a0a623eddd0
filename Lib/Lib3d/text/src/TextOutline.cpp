// The outlines of a text placed by an anchor.
#include "Lib3d/Ge3d/TextOutline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Tolerance.h"

namespace {

// Lays the text out as figures with y downward, flips them into polylines with y upward, cleans
// and closes those, and then moves the whole set so that the chosen anchor lands on the origin.
// The out form of CreateStrFromGDIPath does the work and the returning form wraps it. The bounds
// are taken after cleaning and before either move, because both offsets derive from them.
void AssertIn(bool condition, const wchar_t* expression, const wchar_t* function) {
  GE3D_ASSERT_AT(condition, expression, L"", function);
}

// Relies on a default Matrix2d being the identity; column 2 then carries the move.
GE3D::Matrix2d Translation(double dx, double dy) {
  GE3D::Matrix2d m;
  m.entry[0][2] = dx;
  m.entry[1][2] = dy;
  return m;
}

// Drops every point within the point tolerance of a point kept before it, then closes the polyline when
// more than two points remain.
void CleanAndClose(std::vector<GE3D::Point2d>& outline) {
  std::vector<GE3D::Point2d> kept;
  kept.reserve(outline.size() + 1);
  for (const GE3D::Point2d& p : outline) {
    // Compares with all kept points, not just the previous one, so the cost grows with the square
    // of the point count.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const GE3D::Point2d& k) { return k.isEqualTo(p); });
    if (!seen) kept.push_back(p);
  }
  // Closing has to come after the filter, which would drop the repeated first point as a
  // duplicate.
  if (kept.size() > 2) kept.push_back(kept.front());
  outline = std::move(kept);
}

}  // namespace

void _CreateLineSegFromGDIPath(const GE3D::TextPath& path, double h, std::vector<std::vector<GE3D::Point2d>>& out) {
  if (path.points.empty()) return;
  std::vector<GE3D::Point2d> current;
  for (const GE3D::TextPath::Point& p : path.points) {
    if (p.type == GE3D::TextPath::PT_MOVETO) {
      if (!current.empty()) out.push_back(std::move(current));
      // A moved-from vector has no guaranteed content, so it is emptied before reuse.
      current.clear();
    }
    current.emplace_back(p.x, h - p.y);
  }
  if (!current.empty()) out.push_back(std::move(current));
}

void CreateStrFromGDIPath(std::vector<std::vector<GE3D::Point2d>>& out, const CString& str, int mode, double fSize,
                          const CString& face) {
  AssertIn(!str.IsEmpty(), L"str != _T(\"\")", L"CreateStrFromGDIPath");
  AssertIn(fSize > 0.0, L"fSize > 0.0", L"CreateStrFromGDIPath");
  AssertIn(fSize < 2147483648.0, L"fSize < 2147483648.0", L"CreateStrFromGDIPath");
  out.clear();
  // The cast drops the fraction: 12.9 gives 12 and 0.5 gives 0. The checks above keep out NaN and
  // values beyond int, for which the cast is undefined.
  const int height = static_cast<int>(fSize);
  const GE3D::TextPath path = GE3D::MakeTextPath(str, height, face.IsEmpty() ? CString(L"Arial") : face);
  _CreateLineSegFromGDIPath(path, static_cast<double>(height), out);
  for (auto& outline : out) CleanAndClose(outline);

  double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
  for (const auto& outline : out) {
    for (const GE3D::Point2d& p : outline) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (minX > maxX) return;  // no points: nothing to place
  const double w = maxX - minX;
  const double hgt = maxY - minY;

  // The anchor offsets, truncated toward zero as the platform's integer coordinates were.
  double dx = 0.0, dy = 0.0;
  // For example, mode 5 is row 1, column 2: a box 40 wide and 20 high moves by (-40, -10).
  if (mode >= 0 && mode <= 8) {
    const int row = mode / 3, column = mode % 3;
    dy = row == 0 ? -hgt : row == 1 ? -hgt * 0.5 : 0.0;
    dx = column == 0 ? 0.0 : column == 1 ? -w * 0.5 : -w;
  }
  dx = std::trunc(dx);
  dy = std::trunc(dy);

  const GE3D::Matrix2d toCorner = Translation(-minX, -minY);
  const GE3D::Matrix2d toAnchor = Translation(dx, dy);
  for (auto& outline : out) {
    for (GE3D::Point2d& p : outline) {
      p.transformBy(toCorner);
      p.transformBy(toAnchor);
    }
  }
}

std::vector<std::vector<GE3D::Point2d>> CreateStrFromGDIPath(const CString& str, int mode, double fSize,
                                                             const CString& face) {
  std::vector<std::vector<GE3D::Point2d>> out;
  CreateStrFromGDIPath(out, str, mode, fSize, face);
  return out;
}
