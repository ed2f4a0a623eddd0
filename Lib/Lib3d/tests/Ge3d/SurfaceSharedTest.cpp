// The operations that the surfaces share: the parameter test on the bounds, the grid tessellation, the
// trim loops (closing, seams) and the trimmed tessellation (holes, collinear triangles, orientation), and the
// size check of parameter grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;
using GE3DTEST::AssertExpression;

constexpr double kLimit = GE3D::Surface::kSurfaceParamLimit;

std::unique_ptr<GE3D::Surface> MakeSurface(const std::string& name) {
  if (name == "plane") return std::make_unique<GE3D::PlaneSurface>(GE3D::Matrix3d());
  return GE3DTEST::MakeCone(1, 0.5);
}

struct InParamCase {
  const char* surface;
  double u;
  double v;
  bool include;  // the answer with BORDER_INCLUDE
  bool exclude;  // the answer with BORDER_EXCLUDE
  friend void PrintTo(const InParamCase& c, std::ostream* os) { *os << c.surface << " (" << c.u << ", " << c.v << ")"; }
};

class InParam : public ::testing::TestWithParam<InParamCase> {};

TEST_P(InParam, CountsTheBorderByTheMode) {
  const InParamCase& c = GetParam();
  const auto surface = MakeSurface(c.surface);
  EXPECT_EQ(surface->Surface_IsInParam(c.u, c.v, GE3D::BORDER_INCLUDE), c.include);
  EXPECT_EQ(surface->Surface_IsInParam(c.u, c.v, GE3D::BORDER_EXCLUDE), c.exclude);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, InParam,
    ::testing::Values(
        // The cone's angle runs over [0, 2 pi]: on a bound and within the scale tolerance beyond it the value
        // is a border value; exactly 1e-9 and 2e-9 beyond are outside.
        InParamCase{"cone", 0.0, 0.0, true, false}, InParamCase{"cone", -0.5e-9, 0.0, true, false},
        InParamCase{"cone", -1e-9, 0.0, false, false}, InParamCase{"cone", -2e-9, 0.0, false, false},
        InParamCase{"cone", GE3D::k2Pi, 0.0, true, false}, InParamCase{"cone", GE3D::k2Pi + 0.5e-9, 0.0, true, false},
        InParamCase{"cone", GE3D::k2Pi + 2e-9, 0.0, false, false}, InParamCase{"cone", 0.5e-9, 0.0, true, false},
        InParamCase{"cone", 2e-9, 0.0, true, true}, InParamCase{"cone", 1.0, -kLimit, true, false},
        InParamCase{"cone", 1.0, 5.0, true, true},
        // The plane's straight bounds: the value itself, and the next double beyond.
        InParamCase{"plane", kLimit, 0.0, true, false}, InParamCase{"plane", -kLimit, -kLimit, true, false},
        InParamCase{"plane", 0.0, std::nextafter(kLimit, 2 * kLimit), false, false},
        InParamCase{"plane", 1e12, 0.0, false, false}, InParamCase{"plane", 3.5, -7.25, true, true}));

// A flat surface whose grid and evaluation a test sets: (u, v) maps to (u, v, 0), or with squash to
// (u, max(v, 0), 0), which makes every triangle of the half v < 0 collinear.
class FlatSurface : public GE3D::Surface {
 public:
  CString Debug() const override { return L"FlatSurface"; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return -100; }
  FlatSurface* Copy() const override { return new FlatSurface(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  double GetMinU() const override { return -10; }
  double GetMinV() const override { return -10; }
  double GetMaxU() const override { return 10; }
  double GetMaxV() const override { return 10; }
  bool IsClosedU() const override { return false; }
  bool IsClosedV() const override { return false; }
  Point3d Surface_PointOn(const double& u, const double& v) const override {
    return Point3d(u, m_squash ? std::max(v, 0.0) : v, 0);
  }
  GE3D::Vector3d Surface_DeriveU(const double&, const double&) const override { return {1, 0, 0}; }
  GE3D::Vector3d Surface_DeriveV(const double&, const double&) const override { return {0, 1, 0}; }
  GE3D::Vector3d Surface_DeriveUU(const double&, const double&) const override { return {}; }
  GE3D::Vector3d Surface_DeriveVV(const double&, const double&) const override { return {}; }
  GE3D::Vector3d Surface_DeriveUV(const double&, const double&) const override { return {}; }
  GE3D::UnitVector3d Surface_GetNormal(const double&, const double&) const override { return {0, 0, 1}; }
  std::vector<Point3d> Surface_GetInt(const GE3D::Curve*) const override { return {}; }
  std::vector<GE3D::Curve3d*> Surface_GetInt(const GE3D::Surface*) const override { return {}; }
  std::vector<Point3d> Surface_GetPerp(const Point3d& pt) const override { return {Point3d(pt.x, pt.y, 0)}; }
  std::vector<std::vector<Point2d>> Surface_GetParamMesh(const GE3D::ParamDomainUV&) const override { return m_mesh; }
  GE3D::Param2d Surface_GetParamByPt(const Point3d& pt) const override { return GE3D::Param2d(pt.x, pt.y); }
  GE3D::Param2d Surface_AdjustParam(const GE3D::Param2d& param, const GE3D::Param2d&) const override { return param; }
  void transformBy(const GE3D::Matrix3d&) override {}

  std::vector<std::vector<Point2d>> m_mesh;
  bool m_squash = false;
};

TEST(SurfaceGrid, TwoTrianglesPerCellRowByRow) {
  // A plane over [0, 2] x [0, 1] with the step length 1: three columns and two rows.
  const GE3D::PlaneSurface plane(GE3DTEST::Placement({0, 0, 5}, {0, 0, 1}, {0, 1, 0}));
  std::vector<Point3d> points;
  std::vector<std::uint64_t> indices;
  plane.Surface_GetTesselation(GE3D::ParamDomainUV({0, 2, true}, {0, 1, true}), points, indices);
  ASSERT_EQ(points.size(), 6u);
  // Row 0 holds v = 0; the placement's x axis is the model's y axis.
  EXPECT_TRUE(points[2].isEqualTo(Point3d(0, 2, 5)));
  EXPECT_TRUE(points[3].isEqualTo(Point3d(-1, 0, 5)));
  EXPECT_EQ(indices, (std::vector<std::uint64_t>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}));
}

TEST(SurfaceGrid, OneRowOrOneColumnGivesPointsWithoutTriangles) {
  for (const auto& mesh : {std::vector<std::vector<Point2d>>{{{0, 0}, {1, 0}, {2, 0}}},
                           std::vector<std::vector<Point2d>>{{{0, 0}}, {{0, 1}}, {{0, 2}}}}) {
    FlatSurface surface;
    surface.m_mesh = mesh;
    std::vector<Point3d> points{{9, 9, 9}};
    std::vector<std::uint64_t> indices{7};
    surface.Surface_GetTesselation(GE3D::ParamDomainUV(), points, indices);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_TRUE(indices.empty());
  }
}

TEST(SurfaceGrid, EmptyGridsAreRefused) {
  FlatSurface surface;
  std::vector<Point3d> points;
  std::vector<std::uint64_t> indices;
  EXPECT_EQ(AssertExpression([&] { surface.Surface_GetTesselation(GE3D::ParamDomainUV(), points, indices); }),
            "pmesh.size() > 0");
  surface.m_mesh = {{}};
  EXPECT_EQ(AssertExpression([&] { surface.Surface_GetTesselation(GE3D::ParamDomainUV(), points, indices); }),
            "pmesh[0].size() > 0");
}

TEST(SurfaceGrid, GridsOverTheUnboundedRangeAreRefusedBeforeTheyAreBuilt) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  const auto cone = GE3DTEST::MakeCone(1, 0.5);
  const GE3D::ParamDomain unbounded(-kLimit, kLimit, true);
  for (const GE3D::Surface* surface : std::initializer_list<const GE3D::Surface*>{&plane, cone.get()}) {
    EXPECT_EQ(AssertExpression([&] {
                surface->Surface_GetParamMesh(GE3D::ParamDomainUV(surface->Surface_GetDomainU(), unbounded));
              }),
              "countU * countV <= kMaxParamMeshPairs");
  }
  // A tiny step over a small range is refused the same way.
  GE3D::ScopedStepData tiny(1e-4);
  EXPECT_EQ(AssertExpression([&] {
              plane.Surface_GetParamMesh(GE3D::ParamDomainUV({0, 1, true}, {0, 1, true}));
            }),
            "countU * countV <= kMaxParamMeshPairs");
  // A grid within the bound is built.
  EXPECT_EQ(plane.Surface_GetParamMesh(GE3D::ParamDomainUV({0, 0.01, true}, {0, 0.2, true})).size(), 2001u);
}

// A closed square in the plane z = 0, its first corner at (x0, y0), listed counter-clockwise or clockwise;
// with closed the first corner is repeated at the end.
GE3D::LineSegments3d* Square(double x0, double y0, double size, bool ccw, bool closed) {
  std::vector<Point3d> pts{{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
  if (!ccw) std::swap(pts[1], pts[3]);
  if (closed) pts.push_back(pts.front());
  return new GE3D::LineSegments3d(pts);
}

TEST(SurfaceTrimLoops, AreClosedOnceInTheCurvesOrder) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  std::unique_ptr<GE3D::Curve3d> open(Square(0, 0, 2, true, false));
  std::unique_ptr<GE3D::Curve3d> closed(Square(5, 5, 1, true, true));
  const std::vector<GE3D::LineSegments2d*> loops = plane.GetTrimUVTrimCurve({open.get(), closed.get()});
  const std::vector<std::unique_ptr<GE3D::LineSegments2d>> owned(loops.begin(), loops.end());
  ASSERT_EQ(loops.size(), 2u);
  for (const auto& loop : owned) {
    EXPECT_TRUE(loop->IsClosed());
    EXPECT_EQ(loop->GetPtsRef().size(), 5u);
  }
  EXPECT_TRUE(owned[0]->GetPtsRef().front().isEqualTo(Point2d(0, 0)));
  EXPECT_TRUE(owned[1]->GetPtsRef().front().isEqualTo(Point2d(5, 5)));
}

TEST(SurfaceTrimLoops, RefuseATrimCurveOffTheSurfaceOrWithoutArea) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  std::unique_ptr<GE3D::Curve3d> off(new GE3D::LineSegments3d({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
  EXPECT_EQ(AssertExpression([&] { plane.GetTrimUVTrimCurve({off.get()}); }), "m_plane.IsOn(pt)");
  // A polyline that runs out and back closes into a loop of two distinct points only.
  std::unique_ptr<GE3D::Curve3d> back(new GE3D::LineSegments3d({{0, 0, 0}, {1, 0, 0}}));
  const std::vector<GE3D::LineSegments2d*> loops = plane.GetTrimUVTrimCurve({back.get()});
  const std::vector<std::unique_ptr<GE3D::LineSegments2d>> owned(loops.begin(), loops.end());
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(owned[0]->GetPtsRef().size(), 3u);
}

TEST(SurfaceTrimLoops, ContinuePastTheSeamOfTheCone) {
  const auto cone = GE3DTEST::MakeCone(1, 0.5, GE3DTEST::TiltedPlacement());
  // The outline of u in [-0.5, 0.5], v in [0.2, 1] by its corners and edge points: it crosses u = 0.
  std::vector<Point3d> pts;
  for (double u = -0.5; u < 0.5; u += 0.25) pts.push_back(cone->Surface_PointOn(u, 0.2));
  for (double u = 0.5; u > -0.5; u -= 0.25) pts.push_back(cone->Surface_PointOn(u, 1.0));
  std::unique_ptr<GE3D::Curve3d> outline(new GE3D::LineSegments3d(pts));
  const std::vector<GE3D::LineSegments2d*> loops = cone->GetTrimUVTrimCurve({outline.get()});
  const std::vector<std::unique_ptr<GE3D::LineSegments2d>> owned(loops.begin(), loops.end());
  ASSERT_EQ(loops.size(), 1u);
  const std::vector<Point2d>& uvs = owned[0]->GetPtsRef();
  ASSERT_EQ(uvs.size(), pts.size() + 1);
  // The first point lies at 2 pi - 0.5; the others follow without jumping back by a turn.
  EXPECT_NEAR(uvs.front().x, GE3D::k2Pi - 0.5, 1e-9);
  for (std::size_t i = 1; i < uvs.size(); ++i) EXPECT_LT(std::fabs(uvs[i].x - uvs[i - 1].x), 1.01) << i;
  EXPECT_NEAR(uvs[4].x, GE3D::k2Pi + 0.5, 1e-9);

  std::vector<std::array<Point3d, 3>> triangles;
  cone->Surface_GetTesselation({outline.get()}, true, triangles);
  EXPECT_FALSE(triangles.empty());
  for (const auto& triangle : triangles)
    for (const Point3d& corner : triangle) EXPECT_TRUE(cone->Surface_IsOn(corner));
}

double Area(const std::vector<std::array<Point3d, 3>>& triangles) {
  double area = 0;
  for (const auto& t : triangles) area += 0.5 * (t[1] - t[0]).crossProduct(t[2] - t[0]).length();
  return area;
}

TEST(SurfaceTrimmedTesselation, SquareWithASquareHoleCoversTheRing) {
  // The trim curves lie on a tilted plane: a square of side 4 with a hole of side 2, against each other.
  const GE3D::Matrix3d placement = GE3DTEST::TiltedPlacement();
  const GE3D::PlaneSurface plane(placement);
  std::unique_ptr<GE3D::Curve3d> outer(Square(-2, -2, 4, true, true));
  std::unique_ptr<GE3D::Curve3d> hole(Square(-1, -1, 2, false, true));
  outer->transformBy(placement);
  hole->transformBy(placement);
  std::vector<std::array<Point3d, 3>> triangles;
  plane.Surface_GetTesselation({outer.get(), hole.get()}, true, triangles);
  EXPECT_NEAR(Area(triangles), 12.0, 1e-9);
  const GE3D::UnitVector3d normal(placement.getZAxis());
  for (const auto& t : triangles) {
    // Counter-clockwise in the parameter plane: along the plane's normal.
    EXPECT_GT((t[1] - t[0]).crossProduct(t[2] - t[0]).dotProduct(normal), 0);
    // No corner inside the hole.
    for (const Point3d& corner : t) {
      const GE3D::Param2d uv = plane.Surface_GetParamByPt(corner);
      EXPECT_FALSE(std::fabs(uv.m_u) < 1 - 1e-9 && std::fabs(uv.m_v) < 1 - 1e-9);
    }
  }
}

TEST(SurfaceTrimmedTesselation, ReversesEveryTriangleUnlessTheOrientationIsKept) {
  const GE3D::PlaneSurface plane{GE3D::Matrix3d()};
  std::unique_ptr<GE3D::Curve3d> outline(Square(0, 0, 3, true, false));
  std::vector<std::array<Point3d, 3>> kept{{Point3d(7, 7, 7), Point3d(), Point3d()}};
  std::vector<std::array<Point3d, 3>> reversed;
  plane.Surface_GetTesselation({outline.get()}, true, kept);
  plane.Surface_GetTesselation({outline.get()}, false, reversed);
  // The list is appended to.
  ASSERT_EQ(kept.size(), reversed.size() + 1);
  for (std::size_t i = 0; i < reversed.size(); ++i) {
    EXPECT_TRUE(kept[i + 1][0].isEqualTo(reversed[i][2]));
    EXPECT_TRUE(kept[i + 1][1].isEqualTo(reversed[i][1]));
    EXPECT_TRUE(kept[i + 1][2].isEqualTo(reversed[i][0]));
  }
}

TEST(SurfaceTrimmedTesselation, LeavesOutCollinearTriangles) {
  FlatSurface surface;
  // Two separate squares, one below v = 0 and one above.
  std::unique_ptr<GE3D::Curve3d> below(Square(-1, -2, 1, true, false));
  std::unique_ptr<GE3D::Curve3d> above(Square(0.5, 0.5, 2, true, false));
  std::vector<std::array<Point3d, 3>> whole;
  surface.Surface_GetTesselation({below.get(), above.get()}, true, whole);
  EXPECT_NEAR(Area(whole), 5.0, 1e-12);
  // Squashed, the square below maps onto a line: its triangles are dropped, the others stay.
  surface.m_squash = true;
  std::vector<std::array<Point3d, 3>> squashed;
  surface.Surface_GetTesselation({below.get(), above.get()}, true, squashed);
  EXPECT_LT(squashed.size(), whole.size());
  EXPECT_NEAR(Area(squashed), 4.0, 1e-12);
  for (const auto& t : squashed) EXPECT_TRUE(GE3D::Tetra3d::SanityCheck(t[0], t[1], t[2]));
}

}  // namespace
