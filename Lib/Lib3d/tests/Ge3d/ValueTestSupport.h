// Helpers of the tests of the geometry functions: archive round trips, property-set child names and
// comparisons of planar points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace GE3DTEST {

inline std::vector<std::uint8_t> Store(GE3D::Object& object) {
  CArchive ar;
  object.Serialize(ar);
  return ar.GetBytes();
}

// A new object of class T loaded from the bytes through its loading constructor; the whole archive is read.
template <class T>
T LoadValue(const std::vector<std::uint8_t>& bytes) {
  CArchive ar{std::vector<std::uint8_t>(bytes)};
  T value(ar);
  EXPECT_EQ(ar.GetRemaining(), 0u);
  return value;
}

// The names of the children of a property set, in order.
inline std::vector<std::string> ChildNames(const PSET::PropertySet& set) {
  std::vector<std::string> names;
  for (const PSET::Property* child : set.m_props) names.push_back(Narrow(child->GetName()));
  return names;
}

inline void ExpectPt(const GE3D::Point2d& pt, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(pt.x, x, tol);
  EXPECT_NEAR(pt.y, y, tol);
}

inline void ExpectPt(const GE3D::Point3d& pt, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(pt.x, x, tol);
  EXPECT_NEAR(pt.y, y, tol);
  EXPECT_NEAR(pt.z, z, tol);
}

}  // namespace GE3DTEST

namespace GE3D {
inline void PrintTo(const Point2d& p, std::ostream* os) { *os << '(' << p.x << ',' << p.y << ')'; }
}  // namespace GE3D
