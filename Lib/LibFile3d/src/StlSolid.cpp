// The named triangle list: degenerate triangles dropped or refused, and the facet normal.
#include "LibFile3d/StlSolid.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tetra3d.h"

namespace STL {

// Holds triangles as a flat list of points, three in a row per triangle, and decides at
// construction what happens to unsound ones. With the drop setting they are left out; without it a
// single one makes the assertion in Check fail. Both constructors end in Check, and both paths
// share the test in IsSoundTriangle. Default gives one shared configuration, built on first use.
const Config& Config::Default() {
  static const Config config;
  return config;
}

Solid::Solid(const CString& name_, const std::vector<GE3D::Point3d>& vertices, const Config::ReadConfig& config)
    : name(name_) {
  // The loops below read i + 1 and i + 2 without a further bounds check and rely on this.
  GE3D_ASSERT_IMPL(vertices.size() % 3 == 0, L"vertices.size()%3 == 0", L"");
  if (config.m_bDropDegenerate) {
    m_vertices.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
      if (!IsSoundTriangle(vertices[i], vertices[i + 1], vertices[i + 2])) continue;
      m_vertices.insert(m_vertices.end(), vertices.begin() + static_cast<std::ptrdiff_t>(i),
                        vertices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
  } else {
    m_vertices = vertices;
  }
  Check(config);
}

Solid::Solid(const CString& name_, std::vector<GE3D::Point3d>&& vertices, const Config::ReadConfig& config)
    : name(name_) {
  GE3D_ASSERT_IMPL(vertices.size() % 3 == 0, L"vertices.size()%3 == 0", L"");
  m_vertices = std::move(vertices);
  if (config.m_bDropDegenerate) {
    // Compacts in place: the sound triangles move forward in their order.
    std::size_t kept = 0;
    // kept never passes i, so no triangle is overwritten before it is read. With the middle one of
    // three unsound, points 6 to 8 move to 3 to 5 and the list is cut to 6.
    for (std::size_t i = 0; i < m_vertices.size(); i += 3) {
      if (!IsSoundTriangle(m_vertices[i], m_vertices[i + 1], m_vertices[i + 2])) continue;
      if (kept != i) {
        m_vertices[kept] = m_vertices[i];
        m_vertices[kept + 1] = m_vertices[i + 1];
        m_vertices[kept + 2] = m_vertices[i + 2];
      }
      kept += 3;
    }
    m_vertices.resize(kept);
  }
  Check(config);
}

void Solid::Check(const Config::ReadConfig& config) {
  if (config.m_bDropDegenerate) return;  // every triangle left was tested while it was copied
  // An empty list counts as sound.
  bool sound = m_vertices.size() % 3 == 0;
  for (std::size_t i = 0; sound && i < m_vertices.size(); i += 3) {
    sound = IsSoundTriangle(m_vertices[i], m_vertices[i + 1], m_vertices[i + 2]);
  }
  GE3D_ASSERT_IMPL(sound, L"SanityCheck(name, m_vertices)", L"");
}

bool Solid::IsSoundTriangle(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3) {
  if (p1.IsNan() || p2.IsNan() || p3.IsNan()) return false;
  if (!GE3D::Tetra3d::SanityCheck(p1, p2, p3)) return false;
  // Finite points can still overflow: edges of length 1e200 at a right angle give a cross product
  // of 1e400, which is infinite as a double.
  return std::isfinite((p2 - p1).crossProduct(p3 - p1).length());
}

GE3D::Vector3d Solid::Normal(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3) {
  // The order of the corners sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
  // swapping two corners turns it round.
  return (p2 - p1).crossProduct(p3 - p1).normalize();
}

}  // namespace STL
