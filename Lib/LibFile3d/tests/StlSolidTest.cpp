// The triangle list: which triangles are dropped, and the checks that refuse a broken list.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "LibFile3d/StlSolid.h"
#include "StlTestSupport.h"

namespace {

using GE3D::Point3d;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct TriangleCase {
  const char* what;
  Point3d p1, p2, p3;
  bool kept;
};

// The two small triangles have cross products of length 1e-5 x 1e-4 = 1e-9 and 1e-4 x 1e-3 = 1e-7,
// so the limit lies between these. With 1e200 the product overflows to infinity although each
// coordinate is finite.
const TriangleCase kTriangles[] = {
    {"unit triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
    {"points on one line", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false},
    {"two points coincide", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, false},
    {"all points coincide", {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, false},
    {"area below the point tolerance", {0, 0, 0}, {1e-5, 0, 0}, {0, 1e-4, 0}, false},
    {"area just above the point tolerance", {0, 0, 0}, {1e-4, 0, 0}, {0, 1e-3, 0}, true},
    {"a NaN coordinate", {0, 0, 0}, {1, kNan, 0}, {0, 1, 0}, false},
    {"an infinite coordinate", {0, 0, 0}, {1, 0, 0}, {0, kInf, 0}, false},
    {"a cross product beyond the double range", {0, 0, 0}, {1e200, 0, 0}, {0, 1e200, 0}, false},
    {"far from the origin", {1e6, 1e6, 1e6}, {1e6 + 1, 1e6, 1e6}, {1e6, 1e6 + 1, 1e6}, true},
};

TEST(StlSolid, DropsEveryTriangleThatHasNoNormal) {
  for (const TriangleCase& c : kTriangles) {
    SCOPED_TRACE(c.what);
    // The triangle between two sound ones: the order of the others is kept.
    std::vector<Point3d> v = STLTEST::UnitTriangle();
    v.insert(v.end(), {c.p1, c.p2, c.p3});
    v.insert(v.end(), {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    // Three triangles go in, nine vertices; dropping the middle one leaves six.
    const std::size_t expected = c.kept ? 9 : 6;
    const STL::Solid copied(L"T", v);
    // The list is handed over once as a copy and once by move, as both ways of building a solid
    // must drop the same triangles.
    std::vector<Point3d> moved = v;
    const STL::Solid fromMoved(L"T", std::move(moved));
    for (const STL::Solid* s : {&copied, &fromMoved}) {
      ASSERT_EQ(expected, s->m_vertices.size());
      EXPECT_EQ(0.0, s->m_vertices[0].x);
      // The last triangle begins at index 6 when the middle one is kept and at 3 when it is
      // dropped, so this shows that it moved up whole.
      EXPECT_EQ(5.0, s->m_vertices[expected - 3].x);
      EXPECT_EQ(6.0, s->m_vertices[expected - 2].x);
    }
  }
}

// Catches assertions only; another kind of exception leaves the helper and fails the test. The
// fallback text holds no expression, so the searches below fail if nothing was thrown.
std::string AssertText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return PLATFORM::WideToUtf8(e.GetMessage().View());
  }
  return "no assertion";
}

TEST(StlSolid, ChecksRefuseBrokenLists) {
  STL::Config::ReadConfig keep;
  // With dropping switched off, a bad triangle is no longer removed quietly but reaches the sanity
  // check, which refuses the whole list.
  keep.m_bDropDegenerate = false;
  // Four points are not whole triangles; this is refused with either setting.
  const std::vector<Point3d> four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_NE(std::string::npos, AssertText([&] { STL::Solid(L"T", four); }).find("Expression=[vertices.size()%3 == 0]"));
  EXPECT_NE(std::string::npos,
            AssertText([&] { STL::Solid(L"T", four, keep); }).find("Expression=[vertices.size()%3 == 0]"));
  // The same table serves both modes: what is dropped by default must be refused here, and what is
  // kept must be accepted.
  for (const TriangleCase& c : kTriangles) {
    SCOPED_TRACE(c.what);
    const std::vector<Point3d> v = {c.p1, c.p2, c.p3};
    if (c.kept) {
      EXPECT_EQ(3u, STL::Solid(L"T", v, keep).m_vertices.size());
    } else {
      EXPECT_NE(std::string::npos,
                AssertText([&] { STL::Solid(L"T", v, keep); }).find("Expression=[SanityCheck(name, m_vertices)]"));
    }
  }
}

TEST(StlSolid, NormalIsTheUnitCrossProduct) {
  const GE3D::Vector3d n = STL::Solid::Normal({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(0.0, n.x);
  EXPECT_EQ(0.0, n.y);
  EXPECT_EQ(1.0, n.z);
  // The edges (0, 2, 0) and (2, 0, 0) have the cross product (0, 0, -4), scaled to -1. Corner
  // order sets the sign, so swapping two corners turns the normal round.
  const GE3D::Vector3d m = STL::Solid::Normal({0, 0, 0}, {0, 2, 0}, {2, 0, 0});
  EXPECT_EQ(-1.0, m.z);
}

}  // namespace
