// Points and vectors: arithmetic, normalisation, rotation, transformation, comparisons, text forms, dumps
// and property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Point4d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector4d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"

namespace {

using GE3D::Point3d;
using GE3D::UnitVector3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;
using GE3DTEST::Narrow;

// Exercises the point and vector types in two, three and four dimensions, from plain arithmetic to
// rotation, matrices, tolerant comparison, text and property sets. Much of it is table driven: a
// case struct carries input and expected result, and its PrintTo makes a failing case readable.
// Failed checks surface as assertions, and the tests compare the expression text. Tests that look
// for the function name in the message set DEVTEST first. Several of them also look at the object
// after the failure, because some operations check before they write and others afterwards.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance is absolute. Near 1 it allows a few rounding steps, but from 8 upwards
// neighbouring doubles lie further apart than 1e-15, so there the comparison is exact. Points are
// passed as their difference from the origin.
void ExpectNear(const Vector3d& v, double x, double y, double z, double tol = 1e-15) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

TEST(Vector3d, NormaliseDividesByTheLength) {
  // The length is sqrt(9 + 16) = 5, so the components become 3 / 5 and 4 / 5.
  ExpectNear(Vector3d(3, 0, 4).normalize(), 0.6, 0, 0.8);
  ExpectNear(UnitVector3d(3, 0, 4), 0.6, 0, 0.8);
  const Vector3d v(0, -2, 0);
  ExpectNear(v.normalized(), 0, -1, 0);
  EXPECT_EQ(v.y, -2);  // normalized leaves the vector alone
  UnitVector3d u;
  // Assigning a plain vector normalises it too, so a unit vector does not take over the length 5.
  u = Vector3d(0, 0, 5);
  ExpectNear(u, 0, 0, 1);
}

// Vectors without a usable direction, for which normalising has to fail instead of returning a
// result.
class CannotNormalise : public ::testing::TestWithParam<Vector3d> {};

TEST_P(CannotNormalise, FailsInNormalize) {
  // A copy is needed because normalize works in place and the parameter is constant.
  Vector3d v = GetParam();
  EXPECT_EQ(AssertExpression([&] { v.normalize(); }), "!IsNan()");
  EXPECT_EQ(AssertExpression([&] { UnitVector3d u(GetParam()); }), "!IsNan()");
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  // The first copy was already overwritten by the failed call, so the second check starts from a
  // fresh one.
  Vector3d w = GetParam();
  EXPECT_NE(GE3DTEST::AssertMessage([&] { w.normalize(); }).find("__func__=[normalize()]"), std::string::npos);
}

// The zero vector divides 0 by 0 and the infinite one infinity by infinity, both of which give
// NaN. In the third case the NaN is there from the start.
INSTANTIATE_TEST_SUITE_P(Values, CannotNormalise,
                         ::testing::Values(Vector3d(0, 0, 0), Vector3d(kInf, 0, 0), Vector3d(1, std::nan(""), 0)));

// The division is written back before the check, so after a failure the old components are lost
// and the vector must not be used further.
TEST(Vector3d, ZeroVectorHoldsNanAfterTheFailedNormalisation) {
  Vector3d v;
  AssertExpression([&] { v.normalize(); });
  EXPECT_TRUE(v.IsNan());
}

// A default unit vector has length 0 and raises no assertion, so code that receives one cannot
// rely on length 1. Passing zeros explicitly does go through normalising and fails.
TEST(UnitVector, DefaultIsZeroWithoutNormalising) {
  const UnitVector3d u;
  EXPECT_EQ(u.length(), 0);
  EXPECT_EQ(AssertExpression([] { GE3D::UnitVector2d u2(GE3D::Vector2d(0, 0)); }), "!IsNan()");
  EXPECT_EQ(AssertExpression([] { UnitVector3d u3(0, 0, 0); }), "!IsNan()");
}

struct CrossCase {
  Vector3d a;
  Vector3d b;
  Vector3d expected;
  // A friend defined in the class is found by the test framework through its argument type, so a
  // failure prints the two operands instead of raw bytes.
  friend void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.a) << 'x' << ::testing::PrintToString(c.b);
  }
};

class CrossProduct : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossProduct, RightHanded) {
  const Vector3d c = GetParam().a.crossProduct(GetParam().b);
  ExpectNear(c, GetParam().expected.x, GetParam().expected.y, GetParam().expected.z);
}

// Pairs in the order x, y, z give the next axis, and swapping them flips the sign. For (1, 2, 3)
// and (4, 5, 6) the components are 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Parallel
// vectors give zero without an assertion.
INSTANTIATE_TEST_SUITE_P(Values, CrossProduct,
                         ::testing::Values(CrossCase{Vector3d::kXAxis, Vector3d::kYAxis, Vector3d::kZAxis},
                                           CrossCase{Vector3d::kYAxis, Vector3d::kZAxis, Vector3d::kXAxis},
                                           CrossCase{Vector3d::kZAxis, Vector3d::kXAxis, Vector3d::kYAxis},
                                           CrossCase{Vector3d::kYAxis, Vector3d::kXAxis, Vector3d(0, 0, -1)},
                                           CrossCase{Vector3d(1, 2, 3), Vector3d(4, 5, 6), Vector3d(-3, 6, -3)},
                                           CrossCase{Vector3d(2, 0, 0), Vector3d(4, 0, 0), Vector3d(0, 0, 0)}));

TEST(Vector3d, ArithmeticIsComponentWise) {
  const Vector3d a(1, 2, 3), b(4, 5, 6);
  // 1*4 + 2*5 + 3*6 = 32.
  EXPECT_EQ(a.dotProduct(b), 32);
  ExpectNear(a + b, 5, 7, 9);
  ExpectNear(b - a, 3, 3, 3);
  ExpectNear(-a, -1, -2, -3);
  ExpectNear(a * 2, 2, 4, 6);
  ExpectNear(2 * a, 2, 4, 6);
  EXPECT_DOUBLE_EQ(Vector3d(2, 3, 6).length(), 7);
  const Point3d p(1, 1, 1);
  // The difference of two points is a vector, while a point plus a vector is again a point.
  ExpectNear(p - Point3d(0, 1, 2), 1, 0, -1);
  const Point3d q = p + Vector3d(1, 2, 3);
  EXPECT_EQ(q.z, 4);
  EXPECT_DOUBLE_EQ(Point3d(1, 2, 3).distanceTo(Point3d(4, 6, 3)), 5);
}

// One turn of v about an axis through the origin. The angle is in radians and the axis may have
// any length other than zero.
struct RotateCase {
  Vector3d v;
  double angle;
  Vector3d axis;
  Vector3d expected;
  friend void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.v) << " by " << c.angle << " about " << ::testing::PrintToString(c.axis);
  }
};

class Rotation : public ::testing::TestWithParam<RotateCase> {};

TEST_P(Rotation, TurnsByTheRightHandRule) {
  Vector3d v = GetParam().v;
  const Vector3d axis = GetParam().axis;
  v.rotateBy(GetParam().angle, axis);
  ExpectNear(v, GetParam().expected.x, GetParam().expected.y, GetParam().expected.z, 1e-15);
  // The axis is normalised on the way, but not in the caller's variable. The case (1, 1, 1) would
  // show it, as its x would become about 0.577.
  EXPECT_EQ(axis.x, GetParam().axis.x);  // the axis argument is not changed
  // A point is turned about the world origin, so it must end at the same coordinates as the
  // vector.
  Point3d p(GetParam().v.x, GetParam().v.y, GetParam().v.z);
  p.rotateBy(GetParam().angle, axis);
  ExpectNear(p - Point3d::kOrigin, GetParam().expected.x, GetParam().expected.y, GetParam().expected.z, 1e-15);
}

const double kHalfPi = GE3D::kPi / 2;

// An axis of length 2 turns exactly as far as one of length 1, and a negative angle turns the
// other way. A vector along the axis stays put. A third of a full turn about (1, 1, 1) carries x
// to y.
INSTANTIATE_TEST_SUITE_P(
    Values, Rotation,
    ::testing::Values(RotateCase{Vector3d(1, 0, 0), kHalfPi, Vector3d(0, 0, 1), Vector3d(0, 1, 0)},
                      RotateCase{Vector3d(1, 0, 0), kHalfPi, Vector3d(0, 0, 2), Vector3d(0, 1, 0)},
                      RotateCase{Vector3d(1, 0, 0), -kHalfPi, Vector3d(0, 0, 1), Vector3d(0, -1, 0)},
                      RotateCase{Vector3d(0, 1, 0), kHalfPi, Vector3d(1, 0, 0), Vector3d(0, 0, 1)},
                      RotateCase{Vector3d(1, 1, 0), GE3D::kPi, Vector3d(0, 0, 1), Vector3d(-1, -1, 0)},
                      RotateCase{Vector3d(0, 0, 3), 1.0, Vector3d(0, 0, 1), Vector3d(0, 0, 3)},
                      RotateCase{Vector3d(1, 0, 0), 2 * GE3D::kPi / 3, Vector3d(1, 1, 1), Vector3d(0, 1, 0)}));

// The axis is normalised before use, so a zero axis fails there, for points as well as for
// vectors.
TEST(Rotation, ZeroAxisFailsInNormalize) {
  Vector3d v(1, 0, 0);
  EXPECT_EQ(AssertExpression([&] { v.rotateBy(1.0, Vector3d()); }), "!IsNan()");
  Point3d p(1, 0, 0);
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  EXPECT_NE(GE3DTEST::AssertMessage([&] { p.rotateBy(1.0, Vector3d()); }).find("__func__=[normalize()]"),
            std::string::npos);
}

// A vector is not treated as a pure direction here: (1, 0, 0) under a shift by 5 becomes (6, 0,
// 0). Code that wants to transform a direction has to use a matrix without translation.
TEST(Transform, VectorsMoveByTheTranslationLikePoints) {
  const GE3D::Matrix3d t = GE3D::Matrix3d().setOrigin({5, 0, 0});
  Vector3d v(1, 0, 0);
  v.transformBy(t);
  ExpectNear(v, 6, 0, 0);
  GE3D::Matrix3d m;
  m.setCoordSystem({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  m.entry[3][0] = 7;  // the last row is not used
  Vector3d w(1, 2, 3);
  Point3d p(1, 2, 3);
  w.transformBy(m);
  p.transformBy(m);
  // The axes give 1*(0, 1, 0) + 2*(-1, 0, 0) + 3*(0, 0, 1) = (-2, 1, 3), and adding the origin (1,
  // 2, 3) gives (-1, 3, 6).
  ExpectNear(w, -1, 3, 6);
  ExpectNear(p - Point3d::kOrigin, -1, 3, 6);
}

TEST(Transform, PlanarFormsUseTheThirdColumn) {
  GE3D::Matrix2d m;
  m.setToRotation(kHalfPi);
  m.entry[0][2] = 10;
  // This entry is in the last row. If that row were used for a division, the divisor would be 99 *
  // 1 + 1 = 100 and the results below would change.
  m.entry[2][0] = 99;
  GE3D::Point2d p(1, 0);
  GE3D::Vector2d v(1, 0);
  p.transformBy(m);
  v.transformBy(m);
  // The quarter turn takes (1, 0) to (0, 1), and the third column then adds 10 to x.
  EXPECT_NEAR(p.x, 10, 1e-15);
  EXPECT_NEAR(p.y, 1, 1e-15);
  EXPECT_NEAR(v.x, 10, 1e-15);
}

TEST(Transform, NanInputFailsBeforeAnythingChanges) {
  Point3d p(std::nan(""), 1, 2);
  EXPECT_EQ(AssertExpression([&] { p.transformBy(GE3D::Matrix3d().setOrigin({1, 1, 1})); }), "!IsNan()");
  // The shift would have made this 2, so the check runs before the first component is written.
  EXPECT_EQ(p.y, 1);
  EXPECT_EQ(p.z, 2);
  // Infinity is refused by the same check, although the expression speaks of NaN alone.
  GE3D::Vector2d v(kInf, 1);
  EXPECT_EQ(AssertExpression([&] { v.transformBy(GE3D::Matrix2d::kIdentity); }), "!IsNan()");
  EXPECT_EQ(v.y, 1);
}

// Here the order is the reverse of transformBy: the product is stored first and checked
// afterwards, so x is still infinite after the failure.
TEST(Vector2d, ScalingChecksItsResultAfterTheChange) {
  GE3D::Vector2d v(1, 2);
  v *= 3;
  EXPECT_EQ(v.y, 6);
  GE3DTEST::ScopedEnv devTest("DEVTEST", "1");
  const std::string message = GE3DTEST::AssertMessage([&] { v *= kInf; });
  EXPECT_NE(message.find("Expression=[!IsNan()]"), std::string::npos) << message;
  EXPECT_NE(message.find("__func__=[operator *=()]"), std::string::npos) << message;
  EXPECT_EQ(v.x, kInf);
}

TEST(Vector2d, PerpendicularTurnsLeft) {
  const GE3D::Vector2d p = GE3D::Vector2d(1, 0).perpVector();
  EXPECT_EQ(p.x, 0);
  // The result is (-y, x), so a y of 0 turns into -0. That equals 0 in the comparison above, and
  // the sign bit alone tells them apart.
  EXPECT_TRUE(std::signbit(p.x));
  EXPECT_EQ(p.y, 1);
  const GE3D::Vector2d q = GE3D::Vector2d(0, 1).perpVector();
  EXPECT_EQ(q.x, -1);
  EXPECT_EQ(q.y, 0);
  EXPECT_NEAR(GE3D::UnitVector2d(3, 4).x, 0.6, 1e-15);
  EXPECT_DOUBLE_EQ(GE3D::Vector2d(3, 4).length(), 5);
  EXPECT_EQ(GE3D::Vector2d(1, 2).dotProduct(GE3D::Vector2d(3, 4)), 11);
}

// Two points and whether they count as the same within the tolerance.
struct EqualCase {
  Point3d a;
  Point3d b;
  bool equal;
  friend void PrintTo(const EqualCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
  }
};

class PointEquality : public ::testing::TestWithParam<EqualCase> {};

TEST_P(PointEquality, IsStrictAgainstThePointTolerance) {
  EXPECT_EQ(GetParam().a.isEqualTo(GetParam().b), GetParam().equal);
  const GE3D::Point2d a2(GetParam().a.x, GetParam().a.y), b2(GetParam().b.x, GetParam().b.y);
  // The planar comparison cannot see z, so it can share the expected result just where z is equal
  // on both sides. The case that differs by 9e-9 in z is skipped here.
  if (GetParam().a.z == GetParam().b.z) {
    EXPECT_EQ(a2.isEqualTo(b2), GetParam().equal);
  }
}

// A difference of exactly 1e-8 is already unequal, while 9e-9 is still equal. NaN compares false
// with everything, so a point holding one is not even equal to itself.
INSTANTIATE_TEST_SUITE_P(Values, PointEquality,
                         ::testing::Values(EqualCase{Point3d(), Point3d(2e-8, 0, 0), false},
                                           EqualCase{Point3d(), Point3d(5e-9, 0, 0), true},
                                           EqualCase{Point3d(), Point3d(0, 1e-8, 0), false},
                                           EqualCase{Point3d(), Point3d(0, 0, 9e-9), true},
                                           EqualCase{Point3d(std::nan(""), 0, 0), Point3d(std::nan(""), 0, 0), false}));

// Both vectors are normalised on construction, so a case may be written with any nonzero length.
struct DirectionCase {
  UnitVector3d a;
  UnitVector3d b;
  bool same;
  bool parallel;
  friend void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
  }
};

class Directions : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(Directions, CompareTheDotProduct) {
  EXPECT_EQ(GetParam().a.isSameDirection(GetParam().b), GetParam().same);
  EXPECT_EQ(GetParam().a.isParallelTo(GetParam().b), GetParam().parallel);
}

// Opposite vectors have the dot product -1, which is parallel but not the same direction. A tilt
// of 1e-3 lowers the product by about 5e-7 and is refused, while 1e-5 lowers it by about 5e-11 and
// passes.
INSTANTIATE_TEST_SUITE_P(Values, Directions,
                         ::testing::Values(DirectionCase{UnitVector3d(0, 0, 1), UnitVector3d(0, 0, -1), false, true},
                                           DirectionCase{UnitVector3d(0, 0, 1), UnitVector3d(0, 0, 1), true, true},
                                           DirectionCase{UnitVector3d(0, 0, 1), UnitVector3d(0, 1, 0), false, false},
                                           DirectionCase{UnitVector3d(0, 0, 1), UnitVector3d(1e-3, 0, 1), false, false},
                                           DirectionCase{UnitVector3d(0, 0, 1), UnitVector3d(1e-5, 0, 1), true, true}));

TEST(UnitVector3d, NegateReversesAndNormalises) {
  UnitVector3d u(1, 0, 0);
  u.x = 2;  // as if loaded from an archive
  // The components are public, so the length can drift from 1. Reversing gives (-2, 0, 0), and
  // normalising brings it back to (-1, 0, 0).
  u.negate();
  ExpectNear(u, -1, 0, 0);
}

// The argument is the number of decimals, and 0 drops the decimal point as well.
TEST(Text, ToStrJoinsWithoutBlanks) {
  EXPECT_EQ(Narrow(Point3d(1, -2.5, 0).ToStr(3)), "1.000,-2.500,0.000");
  EXPECT_EQ(Narrow(GE3D::Point2d(1, 2).ToStr(2)), "1.00,2.00");
  EXPECT_EQ(Narrow(GE3D::Vector4d(1, 2, 3, 4).ToStr(0)), "1,2,3,4");
}

TEST(Text, PointDumpIsHeaderTabValuesAndTwoLineBreaks) {
  const Point3d p(1, 2, 3);
  CString expected;
  // The id depends on the object, so the expected text has to ask for the id of the very object
  // that is dumped.
  expected.Format(L"Point3d[%d] start\t1.000000, 2.000000, 3.000000\n\n", GE3D::GetDebugId(&p));
  EXPECT_EQ(Narrow(p.Debug()), Narrow(expected));
  const GE3D::Point2d q(1, 2);
  expected.Format(L"Point2d[%d] start\t1.000000, 2.000000\n\n", GE3D::GetDebugId(&q));
  EXPECT_EQ(Narrow(q.Debug()), Narrow(expected));
  const GE3D::Point4d r(1, 2, 3, 4);
  expected.Format(L"Point4d[%d] start\t1.000000, 2.000000, 3.000000, 4.000000\n\n", GE3D::GetDebugId(&r));
  EXPECT_EQ(Narrow(r.Debug()), Narrow(expected));
}

TEST(Text, VectorsDumpAsPoints) {
  // rfind with position 0 can match at the start alone, so this tests a prefix. The id of the
  // temporary is unknown here and is left out of the comparison.
  EXPECT_EQ(Narrow(Vector3d(1, 2, 3).Debug()).rfind("Point3d[", 0), 0u);
  EXPECT_NE(Narrow(Vector3d(1, 2, 3).Debug()).find("\t1.000000, 2.000000, 3.000000\n\n"), std::string::npos);
  EXPECT_EQ(Narrow(UnitVector3d(0, 0, 1).Debug()).rfind("Point3d[", 0), 0u);
  EXPECT_EQ(Narrow(GE3D::UnitVector2d(0, 1).Debug()).rfind("Point2d[", 0), 0u);
  EXPECT_EQ(Narrow(GE3D::Vector4d().Debug()).rfind("Point4d[", 0), 0u);
}

// The factory returns a new object that the test has to delete. Names and values are listed in
// field order, one value for each child.
struct PsetCase {
  const char* name;
  std::function<GE3D::Object*()> make;
  std::string setName;
  std::vector<std::string> children;
  std::vector<double> values;
  friend void PrintTo(const PsetCase& c, std::ostream* os) { *os << c.name; }
};

class PropertySets : public ::testing::TestWithParam<PsetCase> {};

TEST_P(PropertySets, ListOneRealPerField) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  // Declared after the object, the set is destroyed before it.
  std::unique_ptr<PSET::PropertySet> set(object->GetPset());
  EXPECT_EQ(Narrow(set->m_name), GetParam().setName);
  const auto& props = set->GetProperties();
  // The loop indexes the expected lists by property, so a different count has to end the test
  // here.
  ASSERT_EQ(props.size(), GetParam().children.size());
  for (std::size_t i = 0; i < props.size(); ++i) {
    const auto* real = dynamic_cast<const PSET::PropertyReal*>(props[i]);
    // The cast gives null for any other kind of property, and the lines below dereference the
    // result.
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(Narrow(real->m_name), GetParam().children[i]);
    EXPECT_EQ(real->m_value, GetParam().values[i]);
    // The number sits in m_value while m_pData stays null, and IsNull reports false all the same.
    EXPECT_EQ(real->m_pData, nullptr);
    EXPECT_FALSE(real->IsNull());
    EXPECT_EQ(real->m_pParent, set.get());
  }
}

// Unit vectors appear under the name of the plain vector type and show normalised values, so (0,
// 2) is listed as 0 and 1. The final lambda turns the case name into the test name, which must
// therefore be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertySets,
    ::testing::Values(
        PsetCase{"Point3d", [] { return new Point3d(1, 2, 3); }, "GE3D::Point3d const*", {"x", "y", "z"}, {1, 2, 3}},
        PsetCase{"Point2d", [] { return new GE3D::Point2d(1, 2); }, "GE3D::Point2d const*", {"x", "y"}, {1, 2}},
        PsetCase{"Point4d",
                 [] { return new GE3D::Point4d(1, 2, 3, 4); },
                 "GE3D::Point4d const*",
                 {"x", "y", "z", "w"},
                 {1, 2, 3, 4}},
        PsetCase{"Vector4d",
                 [] { return new GE3D::Vector4d(1, 2, 3, 4); },
                 "GE3D::Vector4d const*",
                 {"x", "y", "z", "w"},
                 {1, 2, 3, 4}},
        PsetCase{
            "UnitVector2d", [] { return new GE3D::UnitVector2d(0, 2); }, "GE3D::Vector2d const*", {"x", "y"}, {0, 1}},
        PsetCase{"UnitVector3d",
                 [] { return new UnitVector3d(0, 0, 2); },
                 "GE3D::Vector3d const*",
                 {"x", "y", "z"},
                 {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A z of 5e-10 passes as zero and is dropped without notice.
TEST(ConvertPts3dTo2d, KeepsXAndY) {
  const auto pts = GE3D::ConvertPts3dTo2d({Point3d(1, 2, 0), Point3d(3, 4, 5e-10)});
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[1].x, 3);
  EXPECT_EQ(pts[1].y, 4);
}

TEST(ConvertPts3dTo2d, PointOffThePlaneThrows) {
  // The limit itself, 1e-9, is refused, and so are negative heights and NaN.
  for (double z : {1e-9, -1.0, std::nan("")}) {
    try {
      GE3D::ConvertPts3dTo2d({Point3d(1, 2, 0), Point3d(3, 4, z)});
      // Reached when nothing was thrown; the loop still goes on to the remaining heights.
      ADD_FAILURE() << z;
    } catch (const GE3D::Exception& e) {
      EXPECT_EQ(Narrow(e.m_msg), "The z component of the point is not zero.");
    }
  }
}

TEST(Constants, AreSetBeforeAnyCodeRuns) {
  ExpectNear(Vector3d::kZAxis, 0, 0, 1);
  ExpectNear(Vector3d::kXAxis, 1, 0, 0);
  EXPECT_EQ(GE3D::Vector2d::kYAxis.y, 1);
  EXPECT_EQ(GE3D::Vector4d::kWAxis.w, 1);
  // The four-dimensional origin has w = 0, not the 1 of a homogeneous point.
  EXPECT_EQ(GE3D::Point4d::kOrigin.w, 0);
  EXPECT_EQ(GE3D::Point2d::kOrigin.x, 0);
}

TEST(Point3d, CentroidOfAList) {
  // The mean of the four corners: x = (0 + 1 + 1 + 0) / 4 = 0.5. An empty list would divide by
  // zero and is stopped by the assertion.
  const Point3d c(std::vector<Point3d>{Point3d(0, 0, 1), Point3d(1, 0, 1), Point3d(1, 1, 1), Point3d(0, 1, 1)});
  EXPECT_EQ(c.x, 0.5);
  EXPECT_EQ(c.y, 0.5);
  EXPECT_EQ(c.z, 1);
  EXPECT_EQ(AssertExpression([] { Point3d p(std::vector<Point3d>{}); }), "pts.size() > 0");
}

TEST(Point3d, NearestPointTakesTheLowestIndexOnATie) {
  EXPECT_EQ(Point3d(0, 0, 0).GetNearestPt({Point3d(1, 0, 0), Point3d(-1, 0, 0)}), 0u);
  // The distances are 2, 0.5 and 0.5, and a later point replaces the best one just when it is
  // strictly nearer, so index 1 stays.
  EXPECT_EQ(Point3d(0, 0, 0).GetNearestPt({Point3d(2, 0, 0), Point3d(0, 0.5, 0), Point3d(0, -0.5, 0)}), 1u);
  EXPECT_EQ(AssertExpression([] { Point3d().GetNearestPt({}); }), "pts.size() > 0");
}

}  // namespace
