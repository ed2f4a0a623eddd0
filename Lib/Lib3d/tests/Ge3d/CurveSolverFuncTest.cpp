// The solver functions of the curves: the derivative probe at the domain's upper bound and at large
// parameters, feet and intersections posed as roots, the distance between a curve and a ray, and the
// planar and space instances of each template.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/CurveSolverFunc.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "TestCurve3d.h"
#include "TestCurves2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::Curve2d;
using GE3D::Curve3d;
using GE3D::NEARFAR_FAR;
using GE3D::NEARFAR_NEAR;
using GE3D::ParamDomain;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::Ray2d;
using GE3D::Ray3d;
using GE3D::Solver1d;
using GE3D::Solver1dVec;
using GE3D::UnitVector2d;
using GE3D::UnitVector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::TestParabola2d;

// A function that notes every parameter it is asked for.
class Recording : public Solver1d::func {
 public:
  explicit Recording(std::function<double(double)> f) : m_f(std::move(f)) {}
  double GetValue(const double& t) override {
    m_seen.push_back(t);
    return m_f(t);
  }
  std::function<double(double)> m_f;
  std::vector<double> m_seen;
};

TEST(SolverProbe, StaysInsideTheDomainAtItsUpperBound) {
  Recording f([](double t) { return t - 1.0; });
  Solver1d solver(f, ParamDomain(0, 1, true));
  double root = 0;
  EXPECT_EQ(solver.Execute(1.0, root), Solver1d::kConverged);
  EXPECT_EQ(root, 1.0);
  for (double t : f.m_seen) EXPECT_LE(t, 1.0);
  EXPECT_EQ(f.m_pDomain, nullptr);  // the solver's domain is not kept after the run
}

TEST(SolverProbe, FindsRootsAtLargeParameters) {
  // Beyond 2048 a fixed step of 1e-13 no longer moves a double: the quotient would be zero.
  Recording f([](double t) { return t - 3000.5; });
  Solver1d solver(f, ParamDomain(0, 5000, true));
  double root = 0;
  EXPECT_EQ(solver.Execute(4000, root), Solver1d::kConverged);
  EXPECT_NEAR(root, 3000.5, 1e-9);
  // Outside a solver run the quotient is the forward one.
  Recording g([](double t) { return 2 * t; });
  EXPECT_NEAR(g.GetDerivative(1e6), 2.0, 1e-2);
}

// The foot of the perpendicular as a root of (C - P) . T on segments of millimetre length.
struct FootCase {
  const char* name;
  double length;
  Point2d pt;
  double foot;
};

class PerpFunc : public ::testing::TestWithParam<FootCase> {};

TEST_P(PerpFunc, FootOfTheSegment) {
  const GE3D::Line2d line(Point2d(0, 0), Point2d(GetParam().length, 0));
  GE3D::PerpFuncT<Point2d, Curve2d> func(&line, GetParam().pt);
  Solver1dVec solver(12, func, line.GetParamDomain());
  const std::vector<double> roots = solver.Execute();
  ASSERT_FALSE(roots.empty()) << GetParam().name;
  EXPECT_NEAR(roots.front(), GetParam().foot, 1e-9 * std::max(1.0, GetParam().foot)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PerpFunc,
                         ::testing::Values(FootCase{"inside", 10, Point2d(4, 3), 4},
                                           // The probe at the end goes backward: C(10 + h) would fail.
                                           FootCase{"atTheEnd", 10, Point2d(10, 5), 10},
                                           FootCase{"millimetres", 12000, Point2d(7300.25, -40), 7300.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolverFunc, SpaceInstancesAndIntersectionFunctions) {
  const GE3DTEST::TestLine3d line(Point3d(0, 0, 1), GE3D::Vector3d(1, 0, 0));
  GE3D::PerpFuncT<Point3d, Curve3d> perp(&line, Point3d(7, 4, 5));
  EXPECT_NEAR(perp.GetValue(2), -5, 1e-12);
  const Ray3d ray(Point3d(3, 0, 0), UnitVector3d(0, 1, 0));
  GE3D::CurveRayIntFuncT<Curve3d, Ray3d, Point3d> crossing(&line, &ray);
  EXPECT_NEAR(crossing.GetValue(3), 1, 1e-12);
  EXPECT_NEAR(crossing.GetValue(7), std::sqrt(17.0), 1e-12);
  const GE3D::Line2d seg(Point2d(0, 0), Point2d(10, 0));
  const GE3D::Line2d other(Point2d(4, -1), Point2d(4, 1));
  GE3D::CurveCurveIntFuncT<Curve2d> meet(&other, &seg);
  Solver1dVec solver(12, meet, seg.GetParamDomain());
  const auto roots = solver.Execute();
  ASSERT_FALSE(roots.empty());
  EXPECT_NEAR(roots.front(), 4, 1e-9);
}

struct RayDistCase {
  const char* name;
  Ray2d ray;
  double nearDist;
  double farDist;
};

class DistanceToRay2d : public ::testing::TestWithParam<RayDistCase> {};

TEST_P(DistanceToRay2d, NearAndFarOverTheParabola) {
  const TestParabola2d parabola(-2, 3);
  using F = double (*)(const Curve2d&, const Ray2d&, GE3D::NEARFAR);
  const F distance = &GE3D::_GetDistanceToRayT<Curve2d, Ray2d, Point2d>;
  EXPECT_NEAR(distance(parabola, GetParam().ray, NEARFAR_NEAR), GetParam().nearDist, 1e-9) << GetParam().name;
  EXPECT_NEAR(distance(parabola, GetParam().ray, NEARFAR_FAR), GetParam().farDist, 1e-9) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceToRay2d,
    ::testing::Values(
        // The farthest point is an end of the curve, where the distance has no extremum of its own.
        RayDistCase{"belowTheVertex", Ray2d(Point2d(0, -1), UnitVector2d(1, 0)), 1, 10},
        RayDistCase{"tilted", Ray2d(Point2d(5, 0), UnitVector2d(1, 1)), 4.75 / std::sqrt(2.0), 11 / std::sqrt(2.0)},
        RayDistCase{"crossing", Ray2d(Point2d(0, 4), UnitVector2d(1, 0)), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DistanceToRay, RefusesOtherSelectors) {
  const TestParabola2d parabola(-2, 3);
  EXPECT_EQ(AssertExpression([&] {
              GE3D::_GetDistanceToRayT<Curve2d, Ray2d, Point2d>(parabola, Ray2d(Point2d(0, -1), UnitVector2d(1, 0)),
                                                              static_cast<GE3D::NEARFAR>(3));
            }),
            "FALSE");
}

// The parabola (t, t^2, 1) in space: no ray below meets it; the shared distance of the space interface.
class TestParabola3d : public GE3DTEST::TestLine3d {
 public:
  TestParabola3d() : TestLine3d(Point3d(0, 0, 1), GE3D::Vector3d(1, 0, 0)) {}
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(-2, 3, true); }
  bool IsPeriodic() const override { return false; }
  Point3d GetPtByParam(const double& t) const override { return Point3d(t, t * t, 1); }
  GE3D::Vector3d FirstDerivative(const double& t) const override { return GE3D::Vector3d(1, 2 * t, 0); }
  void GetIntPt(const Curve3d*, std::vector<Point3d>& pts) const override { pts.clear(); }
};

TEST(DistanceToRay, SpaceInstanceIsTheSharedDistance) {
  const TestParabola3d parabola;
  const Ray3d ray(Point3d(0, -1, 0), UnitVector3d(1, 0, 0));
  EXPECT_NEAR(parabola.GetDistanceToRay(ray, NEARFAR_NEAR), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(parabola.GetDistanceToRay(ray, NEARFAR_FAR), std::sqrt(101.0), 1e-9);
}

}  // namespace
