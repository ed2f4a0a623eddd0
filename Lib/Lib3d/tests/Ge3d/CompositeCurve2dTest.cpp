// The chain of curves in the plane: parameters across joints, joined point lists, intersections and
// distances, sub-curves, self-intersection, reversal, containment, and the checks of the composite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d3dImp.h"
#include "Lib3d/Ge3d/CurveContain.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::BORDER_EXCLUDE;
using GE3D::BORDER_INCLUDE;
using GE3D::CompositeCurve2d;
using GE3D::Curve2d;
using GE3D::Line2d;
using GE3D::Point2d;
using GE3D::Ray2d;
using GE3D::UnitVector2d;
using GE3DTEST::AssertExpression;
using GE3DTEST::ExpectPt;

// The chain of segments through the points, in order.
std::unique_ptr<CompositeCurve2d> Chain(const std::vector<Point2d>& pts) {
  // The segments are allocated here and handed to the composite, which owns its members unless
  // m_bOwnCurves is cleared, as one test below does.
  std::vector<Curve2d*> lines;
  // Comparing i + 1 with the size keeps an empty list from wrapping the unsigned size, as size() -
  // 1 would. A list of n points gives n - 1 segments, and one point gives none.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) lines.push_back(new Line2d(pts[i], pts[i + 1]));
  return std::make_unique<CompositeCurve2d>(lines);
}

// A line of length 3 followed by a line of length 4.
std::unique_ptr<CompositeCurve2d> ThreeFour() { return Chain({Point2d(0, 0), Point2d(3, 0), Point2d(3, 4)}); }

// Unit square, counter-clockwise from the origin. Repeating the first point gives the fourth side
// and makes the chain closed.
std::unique_ptr<CompositeCurve2d> Square() {
  return Chain({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 1), Point2d(0, 0)});
}

// The chain's parameter is the length run along it: 0 to 3 lies on the first member and 3 to 7 on
// the second, so the joint at 3 belongs to both and the expectations settle which one answers.
TEST(CompositeCurve2d, ParametersAcrossJoints) {
  const auto chain = ThreeFour();
  // The type is checked as a plain number here, so renumbering it shows up. The composite and its
  // implementation object must report the same value.
  EXPECT_EQ(chain->GetType(), 32);
  EXPECT_EQ(chain->m_imp->GetType(), 32);
  EXPECT_EQ(chain->GetLength(), 7);
  EXPECT_EQ(chain->GetParamDomain().m_max, 7);
  // The list holds the two ends of the domain and the joints between them, so a chain of n members
  // gives n + 1 values over its whole domain.
  EXPECT_EQ(chain->GetParamSegments(chain->GetParamDomain()), (std::vector<double>{0, 3, 7}));
  // A downward domain gives the same kind of list in descending order, and its ends need not be
  // joints.
  EXPECT_EQ(chain->GetParamSegments(GE3D::ParamDomain(5, 1, false)), (std::vector<double>{5, 3, 1}));
  ExpectPt(chain->GetPtByParam(3), 3, 0);
  ExpectPt(chain->GetPtByParam(3.5), 3, 0.5);
  // A parameter just below 0 is accepted and extended along the first member, not clamped to its
  // start. At -1e-8 the range assertion fires, so the tolerance lies between these two values.
  ExpectPt(chain->GetPtByParam(-5e-10), -5e-10, 0);
  EXPECT_EQ(AssertExpression([&] { chain->GetPtByParam(-1e-8); }), "GetParamDomain().IsContain(param, BORDER_INCLUDE)");
  // The point is 2 along the second member, and the 3 of the first is added to it.
  EXPECT_EQ(chain->GetParamByPt(Point2d(3, 2)), 5);
  EXPECT_EQ(chain->GetParamByPt(Point2d(3, 0)), 3);
  EXPECT_EQ(chain->GetParamByPt(Point2d(9, 9)), 7);  // on no member: the total length
  // Parameters are lengths already, so the conversion returns its input.
  EXPECT_EQ(chain->GetParamByLength(2), 2);
  // The derivative at a joint is the earlier member's.
  const GE3D::Vector2d d = chain->FirstDerivative(3);
  // Parameter 3 ends the horizontal member and starts the vertical one; taking the later one would
  // give (0, 1).
  ExpectPt(Point2d(d.x, d.y), 1, 0);
  GE3D::Curve2d* seg = nullptr;
  double local = 0;
  // Splits a chain parameter into a member and that member's own parameter: 5 - 3 = 2 on the
  // second. The member returned is the chain's own object, as the pointer comparison shows, so it
  // must not be deleted here.
  chain->m_imp->GetParamForEachSegment(5, seg, local);
  EXPECT_EQ(seg, chain->GetCurves()[1]);
  EXPECT_EQ(local, 2);
  EXPECT_EQ(chain->GetSegmentLengths(), (std::vector<double>{3, 4}));
}

// The calls that fill a list are given used lists on purpose, because their result must not depend
// on what the caller left in them.
TEST(CompositeCurve2d, PointLists) {
  const auto chain = ThreeFour();
  const auto pts = chain->GetVectorizedPt();
  // Two segments have four ends, but the shared joint is listed once.
  ASSERT_EQ(pts.size(), 3u);
  ExpectPt(pts[2], 3, 4);
  // Chain parameters are evaluated on their own members.
  const auto at = chain->GetVectorizedPt({0.5, 3, 6});
  ASSERT_EQ(at.size(), 3u);
  ExpectPt(at[0], 0.5, 0);
  ExpectPt(at[1], 3, 0);
  ExpectPt(at[2], 3, 3);
  // The sides are 4, 5 and 3 long, and the last one ends at the start point.
  const auto triangle = Chain({Point2d(0, 0), Point2d(4, 0), Point2d(0, 3), Point2d(0, 0)});
  std::vector<Point2d> list = {Point2d(9, 9)};
  // Four points come back from three members, so the point (9, 9) is gone and the start point of
  // the closed chain appears again at the end.
  triangle->GetEndPt(list);
  ASSERT_EQ(list.size(), 4u);
  ExpectPt(list[3], 0, 0);
  // One midpoint per member, again replacing the list. The second is halfway from (4, 0) to (0,
  // 3), which is (2, 1.5).
  triangle->GetMidPt(list);
  ASSERT_EQ(list.size(), 3u);
  ExpectPt(list[1], 2, 1.5);
  list = {Point2d(1, 1), Point2d(2, 2)};
  const auto lengths = Chain({Point2d(0, 0), Point2d(3, 0), Point2d(3, 1)});
  // Unlike GetMidPt, this gives one point for the whole chain. Its length is 3 + 1 = 4, so the
  // middle is at parameter 2, on the first member, and not at the joint.
  lengths->GetMidParamPt(list);
  ASSERT_EQ(list.size(), 1u);
  ExpectPt(list[0], 2, 0);
  // The call is repeated with an empty list, since both a longer and a shorter list than the
  // result must end up holding one point.
  list.clear();
  lengths->GetMidParamPt(list);
  EXPECT_EQ(list.size(), 1u);
}

// The chain gathers answers from its members, so these checks centre on what happens where two
// members could both report something.
TEST(CompositeCurve2d, IntersectionsAndDistances) {
  const auto chain = ThreeFour();
  // A line through the joint is reported once.
  const Line2d throughJoint(Point2d(2, -1), Point2d(4, 1));
  std::vector<Point2d> pts = chain->GetIntPts(&throughJoint);
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 3, 0);
  // Appended to what the caller holds, a repeat of it dropped.
  pts = {Point2d(3, 0)};
  chain->GetIntPt(&throughJoint, pts);
  EXPECT_EQ(pts.size(), 1u);
  const Ray2d ray(Point2d(0, 2), UnitVector2d(1, 0));
  // The ray is the caller this time and the chain the argument, so the opposite direction of the
  // pairing is covered too.
  pts = ray.GetIntPts(chain.get());
  ASSERT_EQ(pts.size(), 1u);
  ExpectPt(pts[0], 3, 2);
  // A chain that is crossed gives 0 even for the far selector.
  EXPECT_EQ(chain->GetDistanceToRay(ray, GE3D::NEARFAR_FAR), 0);
  const Ray2d below(Point2d(0, -2), UnitVector2d(1, 0));
  // The nearest part is the horizontal member, 2 above the ray's line. The farthest is the end
  // point (3, 4), at 4 + 2 = 6.
  EXPECT_EQ(chain->GetDistanceToRay(below, GE3D::NEARFAR_NEAR), 2);
  EXPECT_EQ(chain->GetDistanceToRay(below, GE3D::NEARFAR_FAR), 6);
  EXPECT_EQ(AssertExpression([&] { chain->GetDistanceToRay(below, static_cast<GE3D::NEARFAR>(2)); }), "FALSE");
  // A chain may not be intersected with itself through this call; IsSelfInt answers that question.
  EXPECT_EQ(AssertExpression([&] { chain->GetIntPts(chain.get()); }), "this != ptrOther");
  // The nearest point is (3, 2) on the vertical member, 5 - 3 = 2 away.
  EXPECT_DOUBLE_EQ(chain->GetDistanceTo(Point2d(5, 2)), 2);
  EXPECT_TRUE(chain->IsOn(Point2d(3, 1)));
  EXPECT_FALSE(chain->IsOn(Point2d(1, 1)));
  std::vector<Point2d> feet;
  // The feet are (2, 0) on the horizontal member and (3, 1) on the vertical one.
  chain->GetPerpPt(Point2d(2, 1), feet);  // feet on both members
  EXPECT_EQ(feet.size(), 2u);
  const GE3D::Extent2d box = chain->GetExtent();
  EXPECT_EQ(box.m_maxY, 4);
}

// The result of CreateSubCurve belongs to the caller. Its type depends on how many members the
// interval really covers, so code that uses it cannot assume a composite.
TEST(CompositeCurve2d, SubCurves) {
  const auto chain = ThreeFour();
  const std::unique_ptr<Curve2d> whole(chain->CreateSubCurve(chain->GetParamDomain()));
  ASSERT_EQ(whole->GetType(), GE3D::TypeCompositeCurve2d);
  EXPECT_TRUE(whole->isEqualTo(chain.get()));
  // The interval 4 to 6 lies within the second member, so a plain line comes back with its own
  // parameter starting at 0. It begins at (3, 1), which is 4 - 3 = 1 along that member.
  const std::unique_ptr<Curve2d> inside(chain->CreateSubCurve(GE3D::ParamDomain(4, 6, true)));
  ASSERT_EQ(inside->GetType(), GE3D::TypeLine2d);
  ExpectPt(inside->GetPtByParam(0), 3, 1);
  EXPECT_DOUBLE_EQ(inside->GetLength(), 2);
  // Reaching into the second member by less than the scale tolerance adds nothing from it.
  const std::unique_ptr<Curve2d> edge(chain->CreateSubCurve(GE3D::ParamDomain(1, 3 + 5e-10, true)));
  EXPECT_EQ(edge->GetType(), GE3D::TypeLine2d);
  // A downward interval across the joint: the ascending piece, reversed.
  const std::unique_ptr<Curve2d> down(chain->CreateSubCurve(GE3D::ParamDomain(5, 1, false)));
  ASSERT_EQ(down->GetType(), GE3D::TypeCompositeCurve2d);
  // Parameter 5 of the chain is (3, 2) and parameter 1 is (1, 0). The new curve starts at 0 with
  // the former and has the length 5 - 1 = 4.
  ExpectPt(down->GetPtByParam(0), 3, 2);
  ExpectPt(down->GetPtByParam(down->GetLength()), 1, 0);
  EXPECT_DOUBLE_EQ(down->GetLength(), 4);
  // The interval ends at 8, past the length of 7. The delete frees the result in case the
  // assertion does not fire.
  EXPECT_EQ(AssertExpression([&] { delete chain->CreateSubCurve(GE3D::ParamDomain(1, 8, true)); }),
            "GetParamDomain().IsContain(pdRequiredCurve, BORDER_INCLUDE)");
}

// The points are turned into segments by Chain, so a case describes a path and not separate
// curves.
struct SelfIntCase {
  const char* name;
  std::vector<Point2d> pts;
  bool selfInt;
};

class CompositeSelfInt : public ::testing::TestWithParam<SelfIntCase> {};

// Neighbouring members share a point by construction, so a joint must not count as a
// self-intersection, while other contact between members must.
TEST_P(CompositeSelfInt, MembersMeetOnlyAtJoints) {
  EXPECT_EQ(Chain(GetParam().pts)->IsSelfInt(), GetParam().selfInt) << GetParam().name;
}

// The closed square also meets itself where its last member returns to the start, and that is
// allowed. The diagonals of the bow tie cross at (1, 1). The last case does not cross but ends at
// (1, 0), in the middle of its first member, and such a touch counts as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeSelfInt,
    ::testing::Values(
        SelfIntCase{"openZ", {Point2d(0, 2), Point2d(2, 2), Point2d(0, 0), Point2d(2, 0)}, false},
        SelfIntCase{"square", {Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 1), Point2d(0, 0)}, false},
        SelfIntCase{"bowTie", {Point2d(0, 0), Point2d(2, 2), Point2d(2, 0), Point2d(0, 2), Point2d(0, 0)}, true},
        SelfIntCase{"endOnAMember", {Point2d(0, 0), Point2d(2, 0), Point2d(2, 1), Point2d(1, 0)}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// SanityCheck looks at a list without taking the curves over, which is why curves on the stack can
// be passed to it repeatedly.
TEST(CompositeCurve2d, SanityCheckTakesOverOnlyCheckedLists) {
  Line2d first(Point2d(0, 0), Point2d(1, 0));
  Line2d second(Point2d(1, 0), Point2d(2, 0));
  Line2d off(Point2d(1, 0.00001), Point2d(2, 0));
  Line2d backwards(Point2d(1, 0), Point2d(0, 0));
  GE3D::Circle2d circle(Point2d(5, 5), 1);
  // An empty list passes, and so does a single line, because neither has a joint that could fail.
  EXPECT_TRUE(CompositeCurve2d::SanityCheck({}));
  EXPECT_TRUE(CompositeCurve2d::SanityCheck({&first}));
  EXPECT_TRUE(CompositeCurve2d::SanityCheck({&first, &second}));
  // The second line starts 0.00001 away from the end of the first. That gap is already too large
  // for a joint.
  EXPECT_FALSE(CompositeCurve2d::SanityCheck({&first, &off}));
  // This line ends at (0, 0), while the next starts at (1, 0). The two do share a point, but
  // members have to follow end to start and are not turned round to fit.
  EXPECT_FALSE(CompositeCurve2d::SanityCheck({&backwards, &second}));
  // A full circle is refused as a member even when it is alone in the list.
  EXPECT_FALSE(CompositeCurve2d::SanityCheck({&circle}));
  const Ray2d ray(Point2d(0, 0), UnitVector2d(1, 0));
  // The list takes pointers to non-const curves, so the constness of the ray is cast away for the
  // call. An endless curve cannot be a member.
  EXPECT_FALSE(CompositeCurve2d::SanityCheck({const_cast<Ray2d*>(&ray)}));
  // The refused curves stay with the caller (they live on this stack).
  EXPECT_EQ(AssertExpression([&] { CompositeCurve2d chain({&first, &off}); }), "bSanityCheck");
}

// Equality here goes by the members and their direction, not by object identity: a copy is equal,
// a reversed chain over the same points is not.
TEST(CompositeCurve2d, CopiesEqualityAndReversal) {
  const auto chain = Chain({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1)});
  const std::unique_ptr<CompositeCurve2d> copy(chain->Copy());
  EXPECT_TRUE(copy->isEqualTo(chain.get()));
  // A chain that owns its members copies them too. Sharing them would have both chains delete the
  // same curves.
  EXPECT_NE(copy->GetCurves()[0], chain->GetCurves()[0]);
  // The longer chain begins with the same two members, so comparing just the common part would
  // wrongly call them equal.
  EXPECT_FALSE(chain->isEqualTo(Chain({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(2, 1)}).get()));
  // A curve of another type is unequal, even when it is a member of the chain.
  EXPECT_FALSE(chain->isEqualTo(chain->GetCurves()[0]));
  // The reversal works on a copy, so the original stays available for the comparison below.
  CompositeCurve2d reversed(*chain);
  reversed.Reverse();
  ExpectPt(reversed.GetPtByParam(0), 1, 1);
  // Reversing swaps the order of the members and also turns them round. The former last line now
  // comes first and runs from (1, 1) to (1, 0), so its second point is the joint.
  const auto* firstMember = dynamic_cast<const Line2d*>(reversed.GetCurves()[0]);
  ASSERT_NE(firstMember, nullptr);
  ExpectPt(firstMember->m_pt2, 1, 0);
  EXPECT_FALSE(reversed.isEqualTo(chain.get()));
  // A chain that does not own its members is copied over the same curves.
  Line2d a(Point2d(0, 0), Point2d(1, 0));
  CompositeCurve2d borrowed({&a});
  // The member lives on the stack, so ownership has to be cleared before the chain is destroyed,
  // or it would delete a curve that was not allocated. The flag also makes the copy below share
  // the pointer.
  borrowed.m_imp->m_bOwnCurves = 0;
  const CompositeCurve2d borrowedCopy(borrowed);
  EXPECT_EQ(borrowedCopy.GetCurves()[0], &a);
  EXPECT_FALSE(borrowedCopy.isEqualTo(chain.get()));
}

// A point query needs an outline that is closed and does not cross itself. Both conditions are
// asserted, with different expressions, instead of being answered with false.
TEST(CompositeCurve2d, ContainmentOfPointsAndCurves) {
  const auto square = Square();
  EXPECT_TRUE(square->IsClosed());
  EXPECT_TRUE(square->IsContain(Point2d(0.5, 0.5), BORDER_EXCLUDE));
  EXPECT_TRUE(square->IsContain(Point2d(1, 0.5), BORDER_INCLUDE));
  EXPECT_FALSE(square->IsContain(Point2d(1, 0.5), BORDER_EXCLUDE));
  EXPECT_FALSE(square->IsContain(Point2d(-0.5, 0.5), BORDER_INCLUDE));
  EXPECT_EQ(AssertExpression([] { ThreeFour()->IsContain(Point2d(1, 1), BORDER_INCLUDE); }), "IsClosed()");
  const auto bowTie = Chain({Point2d(0, 0), Point2d(2, 2), Point2d(2, 0), Point2d(0, 2), Point2d(0, 0)});
  // The bow tie is closed, so it passes the first condition and stops at the second.
  EXPECT_EQ(AssertExpression([&] { bowTie->IsContain(Point2d(1, 0.5), BORDER_INCLUDE); }), "!IsSelfInt()");
  // A composite as the inner curve goes through the solver.
  const GE3D::Circle2d around(Point2d(0.5, 0.5), 2);
  const auto small = Chain({Point2d(0.2, 0.2), Point2d(0.8, 0.2), Point2d(0.8, 0.8)});
  // The inner chain may be open; just the outer one has to bound an area.
  EXPECT_TRUE(square->IsContain(small.get(), BORDER_INCLUDE));
  // The corners of the square are about 0.71 from the centre, well within the radius of 2.
  EXPECT_TRUE(around.IsContain(square.get(), BORDER_INCLUDE));
  // This chain starts in the middle of the square and leaves it at (1, 0.5), so testing its start
  // point alone would give the wrong answer.
  const auto leaving = Chain({Point2d(0.5, 0.5), Point2d(1.5, 0.5), Point2d(1.5, 0.7)});
  EXPECT_FALSE(square->IsContain(leaving.get(), BORDER_INCLUDE));
  EXPECT_FALSE(square->IsContain(leaving.get(), BORDER_EXCLUDE));
}

// The outline of an I-section 200 wide and 300 deep, flanges 20 thick, web 10 thick, counter-clockwise
// from the lower left corner (millimetres: parameters run up to 1380).
std::unique_ptr<CompositeCurve2d> ISection() {
  // Twelve members with lengths 200, 20, 95, 260, 95, 20 and then the same six again, which sums
  // to 1380. The joints fall at 200, 220, 315, 575, 670, 690, 890, 910, 1005, 1265 and 1360, and
  // the parameters in the tests below are built from them.
  return Chain({Point2d(-100, -150), Point2d(100, -150), Point2d(100, -130), Point2d(5, -130), Point2d(5, 130),
                Point2d(100, 130), Point2d(100, 150), Point2d(-100, 150), Point2d(-100, 130), Point2d(-5, 130),
                Point2d(-5, -130), Point2d(-100, -130), Point2d(-100, -150)});
}

// The rows are all asked with the border excluded, so a point on an edge is expected to be
// outside.
struct SectionPointCase {
  const char* name;
  Point2d pt;
  bool inside;
};

class ISectionContains : public ::testing::TestWithParam<SectionPointCase> {};

// The same answer is required of the section and of a reversed copy, so containment must not
// depend on whether the outline runs counter-clockwise or clockwise.
TEST_P(ISectionContains, PointsOfWebFlangesAndNotches) {
  const auto section = ISection();
  EXPECT_EQ(section->IsContain(GetParam().pt, BORDER_EXCLUDE), GetParam().inside) << GetParam().name;
  CompositeCurve2d reversed(*section);
  reversed.Reverse();
  EXPECT_EQ(reversed.IsContain(GetParam().pt, BORDER_EXCLUDE), GetParam().inside) << GetParam().name;
}

// The notch point (50, 0) is within the section's overall box but outside its outline. The point
// (-150, 130) is level with the corners at x = -100, -5, 5 and 100 and with the two edges between
// them, so a count of crossings along that level has to treat corners and overlapping edges
// properly.
INSTANTIATE_TEST_SUITE_P(Cases, ISectionContains,
                         ::testing::Values(SectionPointCase{"web", Point2d(0, 0), true},
                                           SectionPointCase{"lowerFlange", Point2d(50, -140), true},
                                           SectionPointCase{"onAnEdgeOfTheUpperFlange", Point2d(-50, 130), false},
                                           SectionPointCase{"upperFlange", Point2d(-50, 140), true},
                                           SectionPointCase{"rightNotch", Point2d(50, 0), false},
                                           SectionPointCase{"leftOfItLevelWithFourCorners", Point2d(-150, 130), false},
                                           SectionPointCase{"outside", Point2d(0, 200), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Repeats the joint, sub-curve and containment checks on a chain of twelve members, where an error
// in adding up member lengths would show more than on two.
TEST(CompositeCurve2d, ISectionAcrossItsJoints) {
  const auto section = ISection();
  EXPECT_TRUE(section->IsClosed());
  EXPECT_FALSE(section->IsSelfInt());
  EXPECT_DOUBLE_EQ(section->GetLength(), 1380);
  // Twelve members give the start, eleven joints and the end.
  EXPECT_EQ(section->GetParamSegments(section->GetParamDomain()).size(), 13u);
  // Parameters of hundreds of millimetres land on their own members.
  ExpectPt(section->GetPtByParam(200 + 20 + 95 + 130), 5, 0);
  // The point is halfway down the left side of the web. From the end of the outline back to it are
  // 20, 95 and 130, so its parameter is 1380 - 245 = 1135.
  EXPECT_DOUBLE_EQ(section->GetParamByPt(Point2d(-5, 0)), 1380 - 20 - 95 - 130);
  // A piece across four joints, and the same piece asked downward.
  const std::unique_ptr<Curve2d> up(section->CreateSubCurve(GE3D::ParamDomain(150, 600, true)));
  const std::unique_ptr<Curve2d> down(section->CreateSubCurve(GE3D::ParamDomain(600, 150, false)));
  EXPECT_DOUBLE_EQ(up->GetLength(), 450);
  EXPECT_DOUBLE_EQ(down->GetLength(), 450);
  // Parameter 150 is still on the bottom edge, 150 to the right of x = -100.
  ExpectPt(up->GetPtByParam(0), 50, -150);
  // Both share the point at parameter 600, which is 25 past the joint at 575 and so lies at (30,
  // 130) under the upper flange.
  ExpectPt(down->GetPtByParam(0), up->GetPtByParam(450).x, up->GetPtByParam(450).y);
  ExpectPt(down->GetPtByParam(450), 50, -150);
  // A circle in the web, one reaching into a notch.
  const GE3D::Circle2d inWeb(Point2d(0, 0), 4);
  // The web reaches 5 to either side of its axis, so the circle of radius 4 fits and the one of
  // radius 20 comes out on both sides.
  const GE3D::Circle2d intoNotch(Point2d(0, 0), 20);
  EXPECT_TRUE(section->IsContain(&inWeb, BORDER_EXCLUDE));
  EXPECT_TRUE(section->IsContain(&inWeb, BORDER_INCLUDE));
  EXPECT_FALSE(section->IsContain(&intoNotch, BORDER_INCLUDE));
  EXPECT_FALSE(section->IsContain(&intoNotch, BORDER_EXCLUDE));
}

// The I-section above with root fillets of radius 10 where the web meets the flanges: lines and clockwise
// quarter arcs, counter-clockwise round the section.
std::vector<Curve2d*> FilletedISection() {
  using GE3D::Arc2d;
  using GE3D::kPi;
  // The declared return type lets the lines stand beside the arcs in one list of Curve2d pointers.
  const auto line = [](double x1, double y1, double x2, double y2) -> Curve2d* {
    return new Line2d(Point2d(x1, y1), Point2d(x2, y2));
  };
  // The arcs start where the line before them ends: the first goes from (15, -130) at 3 pi / 2
  // clockwise to (5, -120) at pi. The last ends at -pi / 2, because a clockwise sweep from 0 goes
  // down. The fillets shorten the flange edges from 95 to 85 and the web sides from 260 to 240.
  // The caller owns the curves until a composite takes them.
  return {line(-100, -150, 100, -150), line(100, -150, 100, -130),
          line(100, -130, 15, -130),   new Arc2d(Point2d(15, -120), 10, 3 * kPi / 2, kPi, false),
          line(5, -120, 5, 120),       new Arc2d(Point2d(15, 120), 10, kPi, kPi / 2, false),
          line(15, 130, 100, 130),     line(100, 130, 100, 150),
          line(100, 150, -100, 150),   line(-100, 150, -100, 130),
          line(-100, 130, -15, 130),   new Arc2d(Point2d(-15, 120), 10, kPi / 2, 0, false),
          line(-5, 120, -5, -120),     new Arc2d(Point2d(-15, -120), 10, 0, -kPi / 2, false),
          line(-15, -130, -100, -130), line(-100, -130, -100, -150)};
}

TEST(CompositeCurve2d, FilletedISection) {
  const std::vector<Curve2d*> members = FilletedISection();
  // The list is checked before the constructor gets it, because the constructor asserts the same
  // condition. From the next line on, the section owns the curves.
  ASSERT_TRUE(CompositeCurve2d::SanityCheck(members));
  CompositeCurve2d section(members);
  EXPECT_TRUE(section.IsClosed());
  EXPECT_FALSE(section.IsSelfInt());
  const double quarter = 5 * GE3D::kPi;  // a quarter turn of radius 10
  // The straight parts are 2 * (200 + 20 + 85 + 240 + 85 + 20) = 1300. Together with four quarter
  // turns the length is about 1362.83.
  EXPECT_NEAR(section.GetLength(), 1300 + 4 * quarter, 1e-9);
  // The joint of a line and a fillet belongs to the line; the middle of the fillet lies on its bisector.
  ExpectPt(section.GetPtByParam(305), 15, -130, 1e-9);
  // The offset from the fillet's centre to its middle, the same in x and y: 10 / sqrt(2), about
  // 7.07. The middle of the first fillet is therefore near (7.93, -127.07).
  const double h = 10 / std::sqrt(2.0);
  ExpectPt(section.GetPtByParam(305 + quarter / 2), 15 - h, -120 - h, 1e-9);
  // The first three lines take 200 + 20 + 85 = 305, then comes the fillet, then 120 up the web
  // from (5, -120).
  EXPECT_NEAR(section.GetParamByPt(Point2d(5, 0)), 305 + quarter + 120, 1e-9);
  // The fillet is material; the corner it rounds off is not.
  EXPECT_TRUE(section.IsContain(Point2d(6, -126), BORDER_EXCLUDE));
  // The point is 5 from the fillet's centre (15, -120), within its radius of 10 and so in the open
  // notch. The point (6, -126) above is about 10.8 away, beyond the arc and inside the section.
  EXPECT_FALSE(section.IsContain(Point2d(12, -124), BORDER_EXCLUDE));
  EXPECT_TRUE(section.IsContain(Point2d(0, 0), BORDER_EXCLUDE));
  // The middle of the arc is on the outline, so the two border modes must give opposite answers
  // for it, just as on a straight edge.
  EXPECT_TRUE(section.IsContain(Point2d(15 - h, -120 - h), BORDER_INCLUDE));
  EXPECT_FALSE(section.IsContain(Point2d(15 - h, -120 - h), BORDER_EXCLUDE));
  // A ray along the web's axis leaves through both flanges.
  const std::vector<Point2d> crossings = Ray2d(Point2d(0, 0), UnitVector2d(0, 1)).GetIntPts(&section);
  // The ray starts between the crossings (0, 150) and (0, -150) and points up. Both are expected,
  // since a ray is intersected as a whole line.
  EXPECT_EQ(crossings.size(), 2u);
  // Reversed, the section runs clockwise and holds the same points.
  section.Reverse();
  EXPECT_TRUE(section.IsContain(Point2d(6, -126), BORDER_EXCLUDE));
  EXPECT_FALSE(section.IsContain(Point2d(12, -124), BORDER_EXCLUDE));
  // Reversal maps parameter p to the length minus p, so the joint that was at 305 is now 305
  // before the end.
  ExpectPt(section.GetPtByParam(section.GetLength() - 305), 15, -130, 1e-9);
  // A piece from the lower flange round the fillet up the web, as one composite.
  const std::unique_ptr<Curve2d> piece(section.CreateSubCurve(GE3D::ParamDomain(20, 120, true)));
  // In the reversed section the first member is 20 long, so the piece starts on a joint at (-100,
  // -130). It takes the 85 along the flange and then 15 of the fillet's 15.7.
  EXPECT_NEAR(piece->GetLength(), 100, 1e-9);
}

// These calls are expected to stop at an assertion and not to return a made-up value. Whoever
// implements one of them has to replace its line here.
TEST(CompositeCurve2d, UnsupportedOperations) {
  const auto chain = ThreeFour();
  EXPECT_EQ(AssertExpression([&] { chain->GetTanByParam(1); }), "FALSE");
  // The range is checked before the call is refused, so a parameter of 8 on a chain of length 7
  // reports the range, while 1 reaches the refusal.
  EXPECT_EQ(AssertExpression([&] { chain->GetTanByParam(8); }), "IsContainParam(param, BORDER_INCLUDE)");
  EXPECT_EQ(AssertExpression([&] { chain->GetNormalByParam(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->GetCurvature(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->OffSet(1, true); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->Split(1); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { chain->GetTanBySegments(); }), "FALSE");
  // The implementation object refuses operations such as copying, reversal, comparison and
  // containment that the composite itself supports, so callers have to use the composite for them.
  GE3D::CompositeCurve2dImp* imp = chain->m_imp;
  EXPECT_EQ(AssertExpression([&] { imp->Reverse(); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { imp->Copy(); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { imp->isEqualTo(chain.get()); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { imp->GetDistanceTo(Point2d(0, 0)); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { imp->IsContain(Point2d(0, 0), BORDER_INCLUDE); }), "FALSE");
  std::vector<Point2d> pts;
  EXPECT_EQ(AssertExpression([&] { imp->GetQuadPt(pts); }), "FALSE");
  EXPECT_EQ(AssertExpression([&] { imp->IsIn(Point2d(0, 0)); }), "FALSE");
  GE3D::Matrix2d scale;
  // Doubling one entry stretches x and leaves y alone, which is not a rigid motion and so not a
  // valid placement.
  scale.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { chain->transformBy(scale); }), "LocalPlacement2d::SanityCheck(mat2d)");
  // The refused transformation must leave the members as they were, so the end point is unchanged.
  ExpectPt(chain->GetPtByParam(7), 3, 4);
}

// Pins the exact text of the dump and the nesting of the property sets, so a change of spacing,
// decimals or structure fails here.
TEST(CompositeCurve2d, DumpAndPropertySet) {
  const auto chain = Chain({Point2d(0, 0), Point2d(1, 0), Point2d(1, 2)});
  // The ids in the dump are masked as [N] to make the text comparable. A line is written as its
  // start and end coordinates with four decimals.
  const std::string text = GE3DTEST::MaskIds(GE3DTEST::Narrow(chain->Debug()));
  EXPECT_EQ(text,
            "CompositeCurve2d[N] start\n    Line2d[N] start\n        0.0000,0.0000,1.0000,0.0000\n    "
            "Line2d[N] start\n        1.0000,0.0000,1.0000,2.0000\n    ");
  // The caller owns the outer set.
  const std::unique_ptr<PSET::PropertySet> set(chain->GetPset());
  EXPECT_EQ(set->GetName(), GE3D::GetPsetName<CompositeCurve2d>());
  // This must stop the test on failure, since the next line reads the second entry.
  ASSERT_EQ(set->m_props.size(), 2u);
  const auto* imp = dynamic_cast<const PSET::PropertySet*>(set->m_props[1]);
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->m_props.size(), 2u);
  // The nested set points back to the outer one as its parent.
  EXPECT_EQ(imp->GetParent(), set.get());
}

}  // namespace
