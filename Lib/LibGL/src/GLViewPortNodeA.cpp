// The view-port tree: layout of the rectangles and the border queries.
#include "LibGL/GLViewPortNodeA.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Lib3d/Base/Assert.h"

namespace GL3D {

// Divides a rectangle through a binary tree: a split node cuts its area in two along x or y by its
// ratio, and a leaf keeps its area whole. A node joins its parent on construction but has no size
// yet. SetDimAll, called on the top node, hands sizes down to the leaves; until then the DBL_MAX
// markers keep IsValid false and GetDim asserts. The border queries work from the same stored
// rectangle.
GLViewPortNodeA::GLViewPortNodeA(GLViewPortNodeA* parent, int splitKind, double ratio)
    : m_x(DBL_MAX), m_y(DBL_MAX), m_width(DBL_MAX), m_height(DBL_MAX), m_ratio(ratio), m_splitKind(splitKind) {
  if (parent) {
    parent->AddChildren(this);
    SetParent(parent);
  }
}

// The first child takes the ratio's share from the low side and the second takes the rest. With
// kSplitX, ratio 0.25 and width 800 at x 0, the children get x 0, width 200 and x 200, width 600.
void GLViewPortNodeA::SetDimAll(double x, double y, double width, double height) {
  const auto& vec = GetChildren();
  switch (m_splitKind) {
    case kSplitX:
      GE3D_ASSERT(vec.size() == 2);
      break;
    case kSplitY:
      GE3D_ASSERT(vec.size() == 2);
      break;
    case kLeaf:
      GE3D_ASSERT(vec.size() == 0);
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
  if (m_splitKind == kSplitX) {
    vec[0]->SetDimAll(x, y, m_ratio * width, height);
    vec[1]->SetDimAll(x + m_ratio * width, y, (1.0 - m_ratio) * width, height);
  } else if (m_splitKind == kSplitY) {
    vec[0]->SetDimAll(x, y, width, m_ratio * height);
    vec[1]->SetDimAll(x, y + m_ratio * height, width, (1.0 - m_ratio) * height);
  }
}

bool GLViewPortNodeA::IsValid() const {
  return m_x != DBL_MAX && m_y != DBL_MAX && m_width != DBL_MAX && m_height != DBL_MAX;
}

// Fractions are cut off only here; the tree keeps doubles, so nested splits do not build up
// rounding.
void GLViewPortNodeA::GetDim(int& x, int& y, int& width, int& height) const {
  GE3D_ASSERT(IsValid());
  x = static_cast<int>(m_x);
  y = static_cast<int>(m_y);
  width = static_cast<int>(m_width);
  height = static_cast<int>(m_height);
}

bool GLViewPortNodeA::ReplaceChild(GLViewPortNodeA* child, GLViewPortNodeA* replacement) {
  if (!OwnsChild(child) || HasChild(replacement)) return false;
  // The index is taken while the child is still in the list, so the replacement lands in the same
  // slot and gets the same share of the split. It has no new size until SetDimAll runs again.
  const size_t index = static_cast<size_t>(std::find(m_children.begin(), m_children.end(), child) - m_children.begin());
  ReleaseChild(child);
  child->SetParent(nullptr);
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), replacement);
  replacement->SetParent(this);
  return true;
}

std::vector<GE3D::Line2d> GLViewPortNodeA::GetBorderLines() const {
  const GE3D::Point2d a(m_x, m_y);
  const GE3D::Point2d b(m_x + m_width, m_y + m_height);
  // Bottom, right, top, left: the outline of the rectangle from its lower-left corner.
  const GE3D::Point2d c[4] = {GE3D::Point2d(a.x, a.y), GE3D::Point2d(b.x, a.y), GE3D::Point2d(b.x, b.y),
                              GE3D::Point2d(a.x, b.y)};
  std::vector<GE3D::Line2d> lines;
  for (int i = 0; i < 4; ++i) lines.emplace_back(c[i], c[(i + 1) % 4]);
  return lines;
}

GE3D::Line2d GLViewPortNodeA::GetNearestBorderLine(const GE3D::Point2d& point) const {
  const std::vector<GE3D::Line2d> lines = GetBorderLines();
  size_t best = 0;
  double bestDistance = DBL_MAX;
  for (size_t i = 0; i < lines.size(); ++i) {
    const GE3D::Point2d p = lines[i].m_pt1;
    const GE3D::Point2d q = lines[i].m_pt2;
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::hypot(dx, dy);
    // The cross product over the edge length is the distance to the line through the edge; an edge
    // of zero length falls back to the distance to its point.
    const double distance = length > 0 ? std::fabs(dx * (point.y - p.y) - dy * (point.x - p.x)) / length
                                       : std::hypot(point.x - p.x, point.y - p.y);
    // The strict comparison lets the earlier edge win a tie, in the order bottom, right, top,
    // left.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return lines[best];
}

}  // namespace GL3D
