// The defining points of every planar curve class: the points an extent of mixed curves is built from, so a
// class that answered the ray's far-away domain ends or nothing at all would show here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"

namespace {

using GE3D::Point2d;

constexpr double kPi = 3.14159265358979323846;

struct DefiningPtsCase {
  const char* name;
  std::function<GE3D::Curve2d*()> make;
  std::vector<Point2d> expected;
};

std::vector<DefiningPtsCase> Cases() {
  using namespace GE3D;
  return {
      {"Line2d",
       [] {
         return new Line2d({1, 2}, {4, 6});
       },
       {{1, 2}, {4, 6}}},
      {"Arc2d counter-clockwise",
       [] {
         return new Arc2d({0, 0}, 2, 0, kPi / 2, true);
       },
       {{2, 0}, {0, 2}}},
      {"Arc2d clockwise",
       [] {
         return new Arc2d({1, 1}, 2, kPi / 2, 0, false);
       },
       {{1, 3}, {3, 1}}},
      {"EllipseArc2d",
       [] {
         return new EllipseArc2d({0, 0}, {3, 0}, {0, 1}, 0, kPi, true);
       },
       {{3, 0}, {-3, 0}}},
      {"Circle2d",
       [] {
         return new Circle2d({5, 5}, 2);
       },
       {}},
      {"Ellipse2d",
       [] {
         return new Ellipse2d({0, 0}, {2, 0}, {0, 1});
       },
       {}},
      {"LineSegments2d",
       [] {
         return new LineSegments2d({{0, 0}, {10, 0}, {10, 5}, {-2, 7}});
       },
       {{0, 0}, {10, 0}, {10, 5}, {-2, 7}}},
      {"Rect2d", [] { return new Rect2d(Point2d(0, 0), Point2d(4, 3)); }, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
      // A line, a quarter arc turning left and a polyline: each joint once, in chain order.
      {"CompositeCurve2d",
       [] {
         return new CompositeCurve2d({new Line2d({0, 0}, {10, 0}), new Arc2d({10, 2}, 2, -kPi / 2, 0, true),
                                      new LineSegments2d({{12, 2}, {12, 10}, {0, 10}})});
       },
       {{0, 0}, {10, 0}, {12, 2}, {12, 10}, {0, 10}}},
      // The ends of the domain lie a trillion units out; the origin is what places the line.
      {"Ray2d",
       [] {
         return new Ray2d({3, 4}, UnitVector2d(1, 1));
       },
       {{3, 4}}},
      // The inner control points lie off the curve but bound it.
      {"Bezier2d",
       [] {
         return new Bezier2d({{0, 0}, {1, 5}, {3, -5}, {4, 0}});
       },
       {{0, 0}, {1, 5}, {3, -5}, {4, 0}}},
  };
}

TEST(Curve2dDefiningPts, EveryPlanarClass) {
  for (const DefiningPtsCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GE3D::Curve2d> curve(c.make());
    // The list is replaced, not appended to.
    std::vector<Point2d> pts = {{99, 99}};
    curve->GetDefiningPts(pts);
    ASSERT_EQ(pts.size(), c.expected.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(pts[i].x, c.expected[i].x, 1e-9) << "point " << i;
      EXPECT_NEAR(pts[i].y, c.expected[i].y, 1e-9) << "point " << i;
    }
  }
}

// A reversed curve gives its points in the new direction of travel.
TEST(Curve2dDefiningPts, FollowTheDirectionOfTravel) {
  GE3D::LineSegments2d polyline({{0, 0}, {10, 0}, {10, 5}});
  polyline.Reverse();
  std::vector<Point2d> pts;
  polyline.GetDefiningPts(pts);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts.front().x, 10, 1e-9);
  EXPECT_NEAR(pts.front().y, 5, 1e-9);
  EXPECT_NEAR(pts.back().x, 0, 1e-9);
}

}  // namespace
