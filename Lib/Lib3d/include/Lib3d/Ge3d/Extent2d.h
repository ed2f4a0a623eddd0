// An axis-aligned box in the plane: growth by points and boxes, overlap, corners and the curve it becomes.
#pragma once

#include <algorithm>
#include <cfloat>
#include <vector>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"

namespace GE3D {

class Curve2d;
class Rect2d;

// Empty while it keeps its default: minima +DBL_MAX, maxima -DBL_MAX. Growing an empty box by a point makes
// it that point; growing it by another box makes it that box.
class Extent2d : public Object {
 public:
  constexpr Extent2d() : m_minX(DBL_MAX), m_maxX(-DBL_MAX), m_minY(DBL_MAX), m_maxY(-DBL_MAX) {}
  // Empty, then grown by every point.
  explicit Extent2d(const std::vector<Point2d>& pts);
  explicit Extent2d(CArchive& ar);

  // Growth; no validity test.
  void Add(const Point2d& pt) {
    m_minX = std::min(m_minX, pt.x);
    m_maxX = std::max(m_maxX, pt.x);
    m_minY = std::min(m_minY, pt.y);
    m_maxY = std::max(m_maxY, pt.y);
  }
  void Add(const Extent2d& other) {
    m_minX = std::min(m_minX, other.m_minX);
    m_maxX = std::max(m_maxX, other.m_maxX);
    m_minY = std::min(m_minY, other.m_minY);
    m_maxY = std::max(m_maxY, other.m_maxY);
  }

  // False while empty and when a minimum exceeds its maximum; a box of zero width or height is valid.
  bool IsValid() const;
  double GetWidth() const { return m_maxX - m_minX; }
  double GetHeight() const { return m_maxY - m_minY; }

  // new: the rectangle of the box when both its width and height exceed the point tolerance, else the
  // segment from its minimum to its maximum corner (which refuses two ends closer than the point
  // tolerance). Asserts "IsValid()".
  Curve2d* CreateCurve2d() const;
  // new: the axis-parallel rectangle of the box; asserts "Rect2d::SanityCheck(p1, p2)" (width and height
  // above the scale tolerance).
  Rect2d* CreateRect2d() const;
  // The corners (min, min), (max, min), (max, max), (min, max), through the rectangle of CreateRect2d.
  std::vector<Point2d> GetBoxPts() const;
  // Whether the two boxes touch or overlap: a corner of one inside the other (the bounds widened by the
  // scale tolerance) or an edge of one crossing an edge of the other. Asserts "IsValid()" and
  // "other.IsValid()".
  bool IsOverlap(const Extent2d& other) const;
  // Scales the box about its centre by ratio; asserts "ratio > 0.0".
  void Emerge(double ratio);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeExtent2d; }
  Extent2d* Copy() const override { return new Extent2d(*this); }
  PSET::PropertySet* GetPset() const override;

  double m_minX;
  double m_maxX;
  double m_minY;
  double m_maxY;
};

}  // namespace GE3D
