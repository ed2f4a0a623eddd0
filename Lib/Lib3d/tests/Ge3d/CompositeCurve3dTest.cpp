// The chain of curves in space and the planar curve placed in space: checks, dumps, reversal, the middle
// by length, intersections with segments, rays and each other, and the coplanarity of nearly coplanar
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::CompositeCurve3d;
using GE3D::Curve3d;
using GE3D::Line2d;
using GE3D::Line3d;
using GE3D::Matrix3d;
using GE3D::PlanerCurve3d;
using GE3D::Point2d;
using GE3D::Point3d;
using GE3D::Ray3d;
using GE3D::UnitVector3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// Joins consecutive points with lines, so n points give n - 1 members and fewer than two give an
// empty chain. Each line starts at exactly the point where the previous one ends, which is what
// the chain's check asks for. The lines go to the chain as raw pointers; the helper keeps none of
// them.
std::unique_ptr<CompositeCurve3d> Chain(const std::vector<Point3d>& pts) {
  std::vector<Curve3d*> lines;
  // Written as i + 1 < size() because size() - 1 would wrap round to a huge unsigned number for an
  // empty list.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) lines.push_back(new Line3d(pts[i], pts[i + 1]));
  return std::make_unique<CompositeCurve3d>(lines);
}

// The axes become the columns of the matrix and are not checked here, so a caller that wants a
// valid placement must pass unit vectors at right angles.
Matrix3d Placement(Point3d origin, Vector3d x, Vector3d y, Vector3d z) {
  Matrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

// The plane z = 1 with its own axes turned a quarter about z.
const Matrix3d kTurned = Placement(Point3d(1, 2, 1), Vector3d(0, 1, 0), Vector3d(-1, 0, 0), Vector3d(0, 0, 1));

TEST(CompositeCurve3d, ChecksAndMembers) {
  Line3d first(Point3d(0, 0, 0), Point3d(1, 0, 0));
  Line3d second(Point3d(1, 0, 0), Point3d(1, 1, 0));
  // Shares its start with the next line but ends at (0, 0, 0): touching is not enough, the end of
  // one member must meet the start of the next.
  Line3d backwards(Point3d(1, 0, 0), Point3d(0, 0, 0));
  Line3d after(Point3d(1, 0, 0), Point3d(2, 0, 0));
  Ray3d ray(Point3d(0, 0, 0), UnitVector3d(1, 0, 0));
  EXPECT_TRUE(CompositeCurve3d::SanityCheck({}));
  EXPECT_TRUE(CompositeCurve3d::SanityCheck({&first, &second}));
  EXPECT_FALSE(CompositeCurve3d::SanityCheck({&backwards, &after}));
  // A single ray has no joint that could fail, so the check also looks at the kind of each member.
  EXPECT_FALSE(CompositeCurve3d::SanityCheck({&ray}));
  // The constructor runs the same check. AssertExpression returns the text of the failed
  // assertion, so the test pins which check refused the input.
  EXPECT_EQ(AssertExpression([&] { CompositeCurve3d chain({&backwards, &after}); }), "SanityCheck(ents)");
  // A planar arc starting where the line ends joins it.
  auto* quarter = new PlanerCurve3d(new Line2d(Point2d(1, 0), Point2d(1, 1)), Matrix3d(), 1);
  const CompositeCurve3d mixed({new Line3d(Point3d(0, 0, 0), Point3d(1, 0, 0)), quarter});
  // The chain's parameter runs through the members one after another: 1.5 uses up the first line's
  // length of 1 and leaves 0.5 on the second, which gives (1, 0.5, 0).
  EXPECT_EQ(mixed.GetLength(), 2);
  ExpectPt(mixed.GetPtByParam(1.5), 1, 0.5, 0);
}

TEST(CompositeCurve3d, ReverseMiddleAndLengths) {
  auto chain = Chain({Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(3, 1, 0)});
  // Starts with two points so that the size of 1 below proves that the call replaces the contents
  // instead of appending.
  std::vector<Point3d> pts = {Point3d(), Point3d()};
  chain->GetMidParamPt(pts);
  ASSERT_EQ(pts.size(), 1u);
  // The members are 3 and 1 long, so the middle lies at length 2 of 4, still on the first line and
  // not at the joint.
  ExpectPt(pts[0], 2, 0, 0);
  EXPECT_EQ(chain->GetSegmentLengths(), (std::vector<double>{3, 1}));
  chain->Reverse();
  ExpectPt(chain->GetPtByParam(0), 3, 1, 0);
  const auto* firstMember = dynamic_cast<const Line3d*>(chain->GetCurves()[0]);
  ASSERT_NE(firstMember, nullptr);
  // Reversal changes both the order of the members and the direction of each: the former last line
  // now comes first and runs from (3, 1, 0) to (3, 0, 0).
  ExpectPt(firstMember->m_pt2, 3, 0, 0);
  // Two lines have four ends, but the joint they share appears once.
  EXPECT_EQ(chain->GetVectorizedPt().size(), 3u);
  const std::unique_ptr<CompositeCurve3d> copy(chain->Copy());
  EXPECT_TRUE(copy->isEqualTo(chain.get()));
}

TEST(CompositeCurve3d, DumpEndsWithOneBreak) {
  const CompositeCurve3d empty(std::vector<Curve3d*>{});
  // The ids are masked as N so that the expected text does not depend on their values.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(empty.Debug())), "CompositeCurve3d[N] start\n");
  const auto chain = Chain({Point3d(0, 0, 0), Point3d(1, 0, 0)});
  // The member's dump is nested four spaces deeper, and its closing line break also ends the
  // chain's dump; a second one would fail here.
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(chain->Debug())),
            "CompositeCurve3d[N] start\n    Line3d[N] start\n        0.0000,0.0000,0.0000,1.0000,0.0000,0.0000\n");
}

TEST(CompositeCurve3d, UnsupportedAndRefused) {
  auto chain = Chain({Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(3, 1, 0)});
  EXPECT_EQ(AssertExpression([&] { chain->OffSet(1, true); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->GetCurvature(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->GetTanByParam(1); }), "FALSE");
  // The range is checked before the call is refused as unsupported: 1 lies within the length of 4
  // and reaches FALSE, while 5 stops at the range check.
  EXPECT_EQ(AssertExpression([&] { chain->GetTanByParam(5); }), "IsContainParam(param, BORDER_INCLUDE)");
  Matrix3d scale;
  scale.entry[0][0] = scale.entry[1][1] = scale.entry[2][2] = 2;
  // Doubling all axes is not a rigid motion, so the transformation is refused.
  EXPECT_EQ(AssertExpression([&] { chain->transformBy(scale); }), "LocalPlacement3d::SanityCheck(mat3d)");
  // The end is still at (3, 1, 0), so the refused scaling moved nothing. Parameter 4 is the full
  // length 3 + 1, which shows that the upper border belongs to the range.
  ExpectPt(chain->GetPtByParam(4), 3, 1, 0);
}

TEST(CompositeCurve3d, IntersectionsWithSegmentsAndRays) {
  const auto chain = Chain({Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(3, 4, 0)});
  const Line3d crossing(Point3d(3, 2, -1), Point3d(3, 2, 1));
  auto pts = std::vector<Point3d>{};
  crossing.GetIntPt(chain.get(), pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 3, 2, 0);
  // Passes through (3, 0, 0), the end of the first line and the start of the second. The joint
  // must be reported once, and the point left in pts by the segment before must be gone.
  const Ray3d throughJoint(Point3d(2, -1, 0), UnitVector3d(1, 1, 0));
  throughJoint.GetIntPt(chain.get(), pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 3, 0, 0);
  const Ray3d above(Point3d(0, 0, 2), UnitVector3d(1, 0, 0));
  EXPECT_DOUBLE_EQ(chain->GetDistanceToRay(above, GE3D::NEARFAR_NEAR), 2);
}

TEST(PlanerCurve3d, PlacementChecksAndOwnership) {
  Matrix3d stretched = kTurned;
  // The changed x axis is also no longer square to the y axis (-1, 0, 0): their product is -0.01.
  stretched.entry[0][0] = 0.01;  // the x axis (0.01, 1, 0) is longer than 1
  GE3D::Circle2d circle(Point2d(0, 0), 1);
  EXPECT_EQ(AssertExpression([&] { PlanerCurve3d p(&circle, stretched, 0); }), "SanityCheck(curve, mat3d)");
  EXPECT_EQ(AssertExpression([&] { PlanerCurve3d p(nullptr, kTurned, 0); }), "SanityCheck(curve, mat3d)");
  {
    // The last argument 0 leaves the circle with the caller. The inner block destroys the placed
    // curve before the circle is read again.
    const PlanerCurve3d borrowed(&circle, kTurned, 0);
    EXPECT_TRUE(borrowed.IsClosed());
    EXPECT_TRUE(borrowed.IsPeriodic());
  }
  EXPECT_EQ(circle.m_rad, 1);  // still alive
  const PlanerCurve3d owning(new GE3D::Circle2d(Point2d(0, 0), 2), kTurned, 1);
  const std::unique_ptr<PlanerCurve3d> copy(owning.Copy());
  EXPECT_TRUE(copy->isEqualTo(&owning));
  // The copy has a planar curve of its own; with a shared one, two owners would each answer for
  // the same object.
  EXPECT_NE(copy->GetCurve2d(), owning.GetCurve2d());
  EXPECT_EQ(owning.GetType(), 43);
}

TEST(PlanerCurve3d, EvaluationThroughThePlane) {
  // A point (a, b) of this plane lies at (1000, 2000 + a, 3000 + b) in space, since the plane's
  // normal is the space x axis. The expected values below follow from this.
  const Matrix3d far = Placement(Point3d(1000, 2000, 3000), Vector3d(0, 1, 0), Vector3d(0, 0, 1), Vector3d(1, 0, 0));
  const PlanerCurve3d circle(new GE3D::Circle2d(Point2d(0, 0), 2), far, 1);
  ExpectPt(circle.GetPtByParam(0), 1000, 2002, 3000);
  const Vector3d d = circle.FirstDerivative(0);  // (0, 2) in the plane: along the plane's y axis, space z
  ExpectPt(Point3d(d.x, d.y, d.z), 0, 0, 2);
  const UnitVector3d n = circle.GetNormalByParam(GE3D::kPi / 2);
  EXPECT_NEAR(n.length(), 1, 1e-15);
  EXPECT_NEAR(n.x, 0, 1e-15);  // in the plane
  // A point 5 above the plane answers for its foot.
  const Point2d foot = circle.GetPtOnUCS(Point3d(1005, 2000, 3002));
  ExpectPt(foot, 0, 2, 1e-9);
  // The foot (0, 2) lies a quarter turn round the circle. The parameter is found for a point off
  // the plane too, so only IsOn tells whether the point is really on the curve.
  EXPECT_NEAR(circle.GetParamByPt(Point3d(1005, 2000, 3002)), GE3D::kPi / 2, 1e-12);
  EXPECT_FALSE(circle.IsOn(Point3d(1005, 2000, 3002)));
  EXPECT_TRUE(circle.IsOn(Point3d(1000, 2000, 3002)));
  EXPECT_EQ(circle.GetLength(), 4 * GE3D::kPi);
  PlanerCurve3d moved(new GE3D::Circle2d(Point2d(0, 0), 2), far, 1);
  Matrix3d shift;
  shift.setOrigin(Point3d(1, 0, 0));
  moved.transformBy(shift);
  // The shift acts along the axes of space. Taken in the plane's own axes it would have moved the
  // point along space y, to 2003.
  ExpectPt(moved.GetPtByParam(0), 1001, 2002, 3000);
  moved.transformBy2(shift);
  ExpectPt(moved.GetPtByParam(0), 1002, 2002, 3000);
  Matrix3d scale;
  scale.entry[0][0] = scale.entry[1][1] = scale.entry[2][2] = 2;
  EXPECT_EQ(AssertExpression([&] { moved.transformBy(scale); }), "LocalPlacement3d::SanityCheck(mat3d)");
  EXPECT_EQ(AssertExpression([&] { moved.Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { moved.GetDistanceToRay(Ray3d(Point3d(), UnitVector3d(1, 0, 0)), GE3D::NEARFAR_NEAR); }),
            "FALSE");
  const GE3D::Extent3d box = circle.GetExtent();
  EXPECT_NEAR(box.m_minZ, 2998, 1e-9);
  // The circle lies wholly in the plane x = 1000, so the box has no thickness in x, while in z it
  // reaches 2 below the centre.
  EXPECT_NEAR(box.m_maxX, 1000, 1e-9);
}

TEST(PlanerCurve3d, RaysCrossingTheCurveOrLyingInItsPlane) {
  // The segment (0,0)-(4,0) of the plane, which lies at z = 1 with its x axis along space y.
  const PlanerCurve3d segment(new Line2d(Point2d(0, 0), Point2d(4, 0)), kTurned, 1);
  std::vector<Point3d> pts;
  // The ray starts at z = 5 and points away from the plane z = 1, yet the crossing behind its
  // start is expected: the ray counts as a full line.
  Ray3d(Point3d(1, 4, 5), UnitVector3d(0, 0, 1)).GetIntPt(&segment, pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 1, 4, 1, 1e-9);
  // Meets the plane at (2, 4, 1), one unit beside the segment, which runs from (1, 2, 1) to (1, 6,
  // 1). The earlier hit must be cleared from pts.
  Ray3d(Point3d(2, 4, 5), UnitVector3d(0, 0, 1)).GetIntPt(&segment, pts);
  EXPECT_TRUE(pts.empty());
  // A ray in the plane across the segment.
  Ray3d(Point3d(0, 3, 1), UnitVector3d(1, 0, 0)).GetIntPt(&segment, pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 1, 3, 1, 1e-9);
  // Nearly in the plane: a start 5e-9 off and a direction tilted by 5e-10 still lie in it, and the
  // projection answers instead of an assertion.
  Ray3d(Point3d(0, 3, 1 + 5e-9), UnitVector3d(1, 0, 5e-10)).GetIntPt(&segment, pts);
  ASSERT_EQ(pts.size(), 1u);
  // At x = 1 the ray is 5.5e-9 above the plane, so the tolerance is wider than the 1e-9 used for
  // the exact cases.
  ExpectPt(pts[0], 1, 3, 1, 1e-8);
  // A segment crossing the placed segment.
  const Line3d across(Point3d(0, 2, 1), Point3d(2, 2, 1));
  // The foot (1, 2, 1) is the segment's start, so an end point counts. It also leaves an old point
  // in pts, which the next call must replace.
  pts = segment.GetPerpPts(Point3d(1, 2, 7));
  ASSERT_EQ(pts.size(), 1u);
  across.GetIntPt(&segment, pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 1, 2, 1, 1e-9);
  // The same pair with the roles swapped must give one point as well.
  segment.GetIntPt(&across, pts);
  ASSERT_EQ(pts.size(), 1u);
}

TEST(PlanerCurve3d, TwoPlanarCurvesMeetOnlyInOnePlaneWithOneNormal) {
  const PlanerCurve3d a(new Line2d(Point2d(0, -1), Point2d(0, 1)), Matrix3d(), 1);
  // The same plane, origin moved and axes turned: the segment runs along space x through (0, 0.5).
  const Matrix3d turned = Placement(Point3d(-1, 0.5, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
  const PlanerCurve3d b(new Line2d(Point2d(0, 0), Point2d(2, 0)), turned, 1);
  std::vector<Point3d> pts;
  a.GetIntPt(&b, pts);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 0, 0.5, 0, 1e-12);
  const Matrix3d flipped = Placement(Point3d(-1, 0.5, 0), Vector3d(1, 0, 0), Vector3d(0, -1, 0), Vector3d(0, 0, -1));
  const PlanerCurve3d c(new Line2d(Point2d(0, 0), Point2d(2, 0)), flipped, 1);
  // In space this segment covers the same points as b and does cross a; the result is empty only
  // because the two normals are opposite.
  a.GetIntPt(&c, pts);
  EXPECT_TRUE(pts.empty());
  const Matrix3d above = Placement(Point3d(-1, 0.5, 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1));
  const PlanerCurve3d d(new Line2d(Point2d(0, 0), Point2d(2, 0)), above, 1);
  a.GetIntPt(&d, pts);
  EXPECT_TRUE(pts.empty());
  // Tilted by 1e-5 about the x axis: the normals agree within the scale tolerance, the axes do not; nearly
  // coplanar input is answered by projection, never by an assertion.
  const double s = 1e-5;
  // The cosine of 1e-5 differs from 1 by only 5e-11, while the y axis leans by the full 1e-5. The
  // segment lies on the axis of the tilt, so the crossing stays at (0, 0.5, 0).
  const Matrix3d tilted =
      Placement(Point3d(-1, 0.5, 0), Vector3d(1, 0, 0), Vector3d(0, std::cos(s), std::sin(s)),
                Vector3d(0, -std::sin(s), std::cos(s)));
  const PlanerCurve3d e(new Line2d(Point2d(0, 0), Point2d(2, 0)), tilted, 1);
  // The text (none) stands for a call without an assertion. The lambda fills pts by reference, so
  // the result can be checked afterwards.
  EXPECT_EQ(AssertExpression([&] { a.GetIntPt(&e, pts); }), "(none)");
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 0, 0.5, 0, 1e-9);
}

TEST(PlanerCurve3d, DumpAndPropertySet) {
  const PlanerCurve3d segment(new Line2d(Point2d(0, 0), Point2d(1, 0)), Matrix3d(), 1);
  const std::string text = GE3DTEST::MaskIds(GE3DTEST::Narrow(segment.Debug()));
  // With position 0, rfind can match only at the start, so this tests a prefix and leaves the rest
  // of the dump open.
  EXPECT_EQ(text.rfind("PlanerCurve3d[N] start\n    Line2d[N] start\n        0.0000,0.0000,1.0000,0.0000\n    ", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
  const std::unique_ptr<PSET::PropertySet> set(segment.GetPset());
  ASSERT_EQ(set->m_props.size(), 3u);
  // The properties of the space curve come before those of the planar curve it carries.
  EXPECT_EQ(set->m_props[0]->GetName(), GE3D::GetPsetName<Curve3d>());
  EXPECT_EQ(set->m_props[1]->GetName(), GE3D::GetPsetName<Line2d>());
}

}  // namespace
