// The named triangle list that the STL files hold and the exports build, with the base of the file elements.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "LibFile3d/StlConfig.h"
#include "LibPlatform/CString.h"

namespace STL {

// Base of the elements the file library exchanges.
class ElementA {
 public:
  ElementA() = default;
  ElementA(const ElementA&) = default;
  ElementA& operator=(const ElementA&) = default;
  virtual ~ElementA() = default;
};

// Three consecutive points per triangle, in model units. Every triangle held is sound: its points are finite and
// |(p2 - p1) x (p3 - p1)| exceeds the point tolerance, so its normal exists and no "nan" or "inf" reaches a file.
class Solid : public ElementA {
 public:
  // Asserts "vertices.size()%3 == 0". With the configuration's m_bDropDegenerate the degenerate triangles are left
  // out; without it they stay and fail the assertion "SanityCheck(name, m_vertices)".
  Solid(const CString& name, const std::vector<GE3D::Point3d>& vertices,
        const Config::ReadConfig& config = Config::Default().m_read);
  Solid(const CString& name, std::vector<GE3D::Point3d>&& vertices,
        const Config::ReadConfig& config = Config::Default().m_read);

  std::size_t TriangleCount() const { return m_vertices.size() / 3; }

  // False for a triangle with a coordinate that is NaN or infinite, or whose cross product (p2 - p1) x (p3 - p1)
  // is not finite or not longer than the point tolerance.
  static bool IsSoundTriangle(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3);
  // The unit normal of a sound triangle: (p2 - p1) x (p3 - p1), normalised.
  static GE3D::Vector3d Normal(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3);

  CString name;                           // after "solid" in the ASCII form; not stored in the binary form
  std::vector<GE3D::Point3d> m_vertices;  // three per triangle

 private:
  void Check(const Config::ReadConfig& config);
};

}  // namespace STL
