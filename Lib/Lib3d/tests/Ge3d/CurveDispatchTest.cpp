// The intersection tables over every pair of curve classes: each ordered pair either gives a result, and
// then the same points as the call the other way round, or fails the assertion "FALSE" where the class has
// no row for its partner. A row that a class forgot shows up here as an unexpected "FALSE".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PCurveA.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using GE3D::Point2d;
using GE3D::Point3d;

// Two samples of each class, placed so that most pairs cross transversally at a few points: the first
// receives the call, the second is its partner (so that a class meets itself without overlapping).
struct Sample2d {
  const char* name;
  std::function<GE3D::Curve2d*()> first;
  std::function<GE3D::Curve2d*()> second;
};

std::vector<Sample2d> Samples2d() {
  using namespace GE3D;
  return {
      {"Line2d",
       [] {
         return new Line2d({-3, 0.3}, {3, 0.5});
       },
       [] {
         return new Line2d({-2.5, -1.7}, {2.7, 1.9});
       }},
      {"Ray2d",
       [] {
         return new Ray2d({0.2, -3}, UnitVector2d(0.1, 1));
       },
       [] {
         return new Ray2d({-3, -0.4}, UnitVector2d(1, 0.2));
       }},
      {"Rect2d",
       [] {
         return new Rect2d({0.1, 0}, 0.2, 3.2, 1.9);
       },
       [] {
         return new Rect2d({-0.1, 0.1}, -0.3, 2.1, 2.9);
       }},
      {"Circle2d",
       [] {
         return new Circle2d({0.1, -0.15}, 1.3);
       },
       [] {
         return new Circle2d({-0.3, 0.2}, 1.15);
       }},
      {"Arc2d",
       [] {
         return new Arc2d({0.1, -0.1}, 1.4, 0.2, 4.5, true);
       },
       [] {
         return new Arc2d({-0.2, 0.2}, 1.2, 2.0, 6.0, true);
       }},
      {"Ellipse2d",
       [] {
         return new Ellipse2d({0.1, 0.05}, {2, 0}, {0, 1.1});
       },
       [] {
         return new Ellipse2d({-0.2, 0.1}, {0.3, 1.6}, {-0.9, 0.16875});
       }},
      {"EllipseArc2d",
       [] {
         return new EllipseArc2d({0.2, 0.1}, {1.6, 0}, {0, -1.2}, 0.3, 4.4, true);
       },
       [] {
         return new EllipseArc2d({-0.1, -0.2}, {0, 0.9}, {1.8, 0}, 5.5, 0.5, false);
       }},
      {"Bezier2d",
       [] {
         return new Bezier2d({{-2, -1}, {-1, 2}, {1, -2}, {2, 1}});
       },
       [] {
         return new Bezier2d({{-1.5, 1.5}, {0, -2.5}, {0.5, 2.5}, {1.8, -1.2}});
       }},
      {"LineSegments2d",
       [] {
         return new LineSegments2d({{-2.5, -1.3}, {0.3, 1.9}, {2.6, -1.1}});
       },
       [] {
         return new LineSegments2d({{-2.2, 1.2}, {0.1, -1.9}, {2.4, 1.4}});
       }},
      {"CompositeCurve2d",
       [] {
         return new CompositeCurve2d({new Line2d({-2.3, -0.9}, {0.4, 1.7}), new Line2d({0.4, 1.7}, {2.5, -0.6})});
       },
       [] {
         return new CompositeCurve2d({new Line2d({-2.1, 0.8}, {0.3, -1.6}), new Line2d({0.3, -1.6}, {2.2, 0.9})});
       }},
  };
}

// Ordered pairs (receiver, partner) whose table ends in "FALSE" for that partner.
const std::set<std::pair<std::string, std::string>> kFalsePairs2d = {};

// Whether every point of a lies within tol of a point of b.
bool Within(const std::vector<Point2d>& a, const std::vector<Point2d>& b, double tol) {
  for (const Point2d& p : a) {
    bool found = false;
    for (const Point2d& q : b) found = found || p.distanceTo(q) < tol;
    if (!found) return false;
  }
  return true;
}

std::string Describe(const std::vector<Point2d>& pts) {
  std::string text;
  for (const Point2d& p : pts) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  return text;
}

TEST(CurveDispatch, EveryPairOfPlanarClasses) {
  const std::vector<Sample2d> samples = Samples2d();
  for (const Sample2d& a : samples) {
    for (const Sample2d& b : samples) {
      SCOPED_TRACE(std::string(a.name) + " with " + b.name);
      std::unique_ptr<GE3D::Curve2d> receiver(a.first());
      std::unique_ptr<GE3D::Curve2d> partner(b.second());
      std::vector<Point2d> forward;
      const std::string expression = GE3DTEST::AssertExpression([&] { receiver->GetIntPt(partner.get(), forward); });
      if (kFalsePairs2d.count({a.name, b.name})) {
        EXPECT_EQ(expression, "FALSE");
        continue;
      }
      ASSERT_EQ(expression, "(none)");
      for (const Point2d& p : forward) {
        EXPECT_TRUE(receiver->IsOn(p)) << Describe(forward);
        EXPECT_TRUE(partner->IsOn(p)) << Describe(forward);
      }
      if (kFalsePairs2d.count({b.name, a.name})) continue;
      // The same crossings asked the other way round.
      std::vector<Point2d> backward;
      partner->GetIntPt(receiver.get(), backward);
      EXPECT_TRUE(Within(forward, backward, 1e-6) && Within(backward, forward, 1e-6))
          << "forward " << Describe(forward) << "backward " << Describe(backward);
    }
  }
}

TEST(CurveDispatch, PlanarSamplesCross) {
  // The samples are meant to cross: a pair without points would let a wrong row pass unseen.
  const std::vector<Sample2d> samples = Samples2d();
  for (const Sample2d& a : samples) {
    for (const Sample2d& b : samples) {
      std::unique_ptr<GE3D::Curve2d> receiver(a.first());
      std::unique_ptr<GE3D::Curve2d> partner(b.second());
      if (kFalsePairs2d.count({a.name, b.name})) continue;
      std::vector<Point2d> pts;
      receiver->GetIntPt(partner.get(), pts);
      EXPECT_FALSE(pts.empty()) << a.name << " with " << b.name;
    }
  }
}

// A space curve evaluated elsewhere: the circle of radius 2 about the z axis at height 0.25.
class SampleEdge : public GE3D::PCurveA {
 public:
  CString Debug() const override { return L"SampleEdge"; }
  void Serialize(CArchive&) override {}
  std::int32_t GetType() const override { return -100; }
  SampleEdge* Copy() const override { return new SampleEdge(*this); }
  bool isEqualTo(const GE3D::Entity*) const override { return false; }
  GE3D::ParamDomain GetParamDomain() const override { return GE3D::ParamDomain(0, GE3D::k2Pi, true); }
  bool IsClosed() const override { return true; }
  bool IsPeriodic() const override { return false; }
  void Reverse() override {}
  double GetCurvature(const double&) const override { return 0.5; }
  GE3D::Vector3d FirstDerivative(const double& t) const override {
    return GE3D::Vector3d(-2 * std::sin(t), 2 * std::cos(t), 0);
  }
  GE3D::Vector3d SecondDerivative(const double& t) const override {
    return GE3D::Vector3d(-2 * std::cos(t), -2 * std::sin(t), 0);
  }
  Point3d GetPtByParam(const double& t) const override { return Point3d(2 * std::cos(t), 2 * std::sin(t), 0.25); }
};

struct Sample3d {
  const char* name;
  std::function<GE3D::Curve3d*()> first;
  std::function<GE3D::Curve3d*()> second;
};

std::vector<Sample3d> Samples3d() {
  using namespace GE3D;
  // A helix of radius 1 about the z axis rising 2 over one turn; the straight samples pass through it.
  return {
      {"Line3d",
       [] {
         return new Line3d({-1, -3, 1}, {-1, 3, 1});
       },
       [] {
         return new Line3d({-1, 0, -2}, {-1, 0, 4});
       }},
      {"Ray3d",
       [] {
         return new Ray3d({-3, 1, 0.5}, UnitVector3d(1, 0, 0));
       },
       [] {
         return new Ray3d({1, -4, 0}, UnitVector3d(0, 1, 0));
       }},
      {"Helix3d", [] { return new Helix3d(Matrix3d(), 1, 2, 0, k2Pi); },
       [] {
         return new Helix3d(Matrix3d().setOrigin({0, 0, 2}), 1, -2, 0, k2Pi);
       }},
      {"LineSegments3d",
       [] {
         return new LineSegments3d({{-1, -3, 1}, {-1, 3, 1}, {2, 3, 1}});
       },
       [] {
         return new LineSegments3d({{0, 1, -1}, {0, 1, 3}, {3, 1, 3}});
       }},
      {"CompositeCurve3d",
       [] {
         return new CompositeCurve3d({new Line3d({-1, -3, 1}, {-1, 3, 1}), new Line3d({-1, 3, 1}, {2, 3, 1})});
       },
       [] {
         return new CompositeCurve3d({new Line3d({0, 1, -1}, {0, 1, 3}), new Line3d({0, 1, 3}, {3, 1, 3})});
       }},
      {"PlanerCurve3d",
       [] {
         return new PlanerCurve3d(new Circle2d({0, 0}, 1), Matrix3d().setOrigin({0, 0, 0.7}), 1);
       },
       [] {
         return new PlanerCurve3d(new Circle2d({0, 0}, 1), Matrix3d().setOrigin({0, 0, 1.2}), 1);
       }},
      {"PCurveA", [] { return new SampleEdge(); }, [] { return new SampleEdge(); }},
  };
}

// The parametric curve base leaves every list as it was and is handed over by the segment, while the ray,
// the helix and the planar curve have no row for it.
const std::set<std::pair<std::string, std::string>> kFalsePairs3d = {
    {"Ray3d", "PCurveA"}, {"Helix3d", "PCurveA"}, {"PlanerCurve3d", "PCurveA"}};

bool Within(const std::vector<Point3d>& a, const std::vector<Point3d>& b, double tol) {
  for (const Point3d& p : a) {
    bool found = false;
    for (const Point3d& q : b) found = found || p.distanceTo(q) < tol;
    if (!found) return false;
  }
  return true;
}

TEST(CurveDispatch, EveryPairOfSpaceClasses) {
  const std::vector<Sample3d> samples = Samples3d();
  for (const Sample3d& a : samples) {
    for (const Sample3d& b : samples) {
      SCOPED_TRACE(std::string(a.name) + " with " + b.name);
      std::unique_ptr<GE3D::Curve3d> receiver(a.first());
      std::unique_ptr<GE3D::Curve3d> partner(b.second());
      std::vector<Point3d> forward;
      const std::string expression = GE3DTEST::AssertExpression([&] { receiver->GetIntPt(partner.get(), forward); });
      if (kFalsePairs3d.count({a.name, b.name})) {
        EXPECT_EQ(expression, "FALSE");
        continue;
      }
      ASSERT_EQ(expression, "(none)");
      if (std::string(a.name) == "PCurveA") {
        // Adds nothing.
        EXPECT_TRUE(forward.empty());
        continue;
      }
      if (std::string(b.name) == "PCurveA") {
        EXPECT_TRUE(forward.empty());
        continue;
      }
      for (const Point3d& p : forward) {
        EXPECT_TRUE(receiver->IsOn(p));
        EXPECT_TRUE(partner->IsOn(p));
      }
      std::vector<Point3d> backward;
      partner->GetIntPt(receiver.get(), backward);
      EXPECT_TRUE(Within(forward, backward, 1e-6) && Within(backward, forward, 1e-6))
          << forward.size() << " forward, " << backward.size() << " backward";
    }
  }
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
