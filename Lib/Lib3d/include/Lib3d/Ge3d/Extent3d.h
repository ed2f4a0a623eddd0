// An axis-aligned box in space: growth by points and boxes, corners, and the box of a transformed box.
#pragma once

#include <algorithm>
#include <cfloat>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace GE3D {

// Empty while it keeps its default: minima +DBL_MAX, maxima -DBL_MAX.
class Extent3d : public Object {
 public:
  constexpr Extent3d()
      : m_minX(DBL_MAX), m_maxX(-DBL_MAX), m_minY(DBL_MAX), m_maxY(-DBL_MAX), m_minZ(DBL_MAX), m_maxZ(-DBL_MAX) {}
  // Empty, then grown by every point: the smallest box holding them.
  explicit Extent3d(const std::vector<Point3d>& pts);
  explicit Extent3d(CArchive& ar);

  // Growth; no validity test.
  void Add(const Point3d& pt) {
    m_minX = std::min(m_minX, pt.x);
    m_maxX = std::max(m_maxX, pt.x);
    m_minY = std::min(m_minY, pt.y);
    m_maxY = std::max(m_maxY, pt.y);
    m_minZ = std::min(m_minZ, pt.z);
    m_maxZ = std::max(m_maxZ, pt.z);
  }
  void Add(const Extent3d& other) {
    m_minX = std::min(m_minX, other.m_minX);
    m_maxX = std::max(m_maxX, other.m_maxX);
    m_minY = std::min(m_minY, other.m_minY);
    m_maxY = std::max(m_maxY, other.m_maxY);
    m_minZ = std::min(m_minZ, other.m_minZ);
    m_maxZ = std::max(m_maxZ, other.m_maxZ);
  }

  // False while empty and when a minimum exceeds its maximum.
  bool IsValid() const;
  double GetWidth() const { return m_maxX - m_minX; }
  double GetHeight() const { return m_maxY - m_minY; }
  // The midpoint of each pair of bounds.
  Point3d GetCenterPt() const {
    return Point3d((m_minX + m_maxX) / 2.0, (m_minY + m_maxY) / 2.0, (m_minZ + m_maxZ) / 2.0);
  }

  // The eight corners taken from the bounds: the bottom face (m_minZ) counter-clockwise from (min x, min y),
  // then the top face in the same order. No check.
  std::vector<Point3d> GetCornerPts() const;
  // The same eight corners built through a rectangle of the box's width and height; asserts
  // "Rect2d::SanityCheck(Point2d::kOrigin, 0.0, GetWidth(), GetHeight())" (an empty box fails).
  std::vector<Point3d> GetBoxPts() const;
  // Becomes the axis-aligned box of its eight corners transformed by mat3d, which must be a rigid placement
  // ("LocalPlacement3d::SanityCheck(mat3d)").
  void transformBy(const Matrix3d& mat3d);

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeExtent3d; }
  Extent3d* Copy() const override { return new Extent3d(*this); }
  PSET::PropertySet* GetPset() const override;

  double m_minX;
  double m_maxX;
  double m_minY;
  double m_maxY;
  double m_minZ;
  double m_maxZ;
};

}  // namespace GE3D
