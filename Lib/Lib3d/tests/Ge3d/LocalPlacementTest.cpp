// Local placements: the orthonormality tests of transforms, dumps, property sets and clones.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"
#include "Lib3d/Base/Archive.h"

namespace {

using GE3D::LocalPlacement2d;
using GE3D::LocalPlacement3d;
using GE3D::Matrix2d;
using GE3D::Matrix3d;
using GE3D::Vector3d;
using GE3DTEST::Narrow;

// Checks which matrices pass as the frame of a local placement, in space and in the plane, and
// what placements give as default axes, dumps, property sets and copies. Helpers build matrices
// from chosen axes or entries, case tables pair them with the expected verdict, and one
// parameterised test per dimension compares that verdict with SanityCheck.
Matrix3d Columns(const Vector3d& x, const Vector3d& y, const Vector3d& z) {
  return Matrix3d().setCoordSystem({0, 0, 0}, x, y, z);
}

// The axes of the identity turned by angle about axis.
Matrix3d Rotation(double angle, const Vector3d& axis) {
  // The constants are copied because rotateBy turns a vector in place. One turn applied to three
  // perpendicular unit vectors keeps them so up to rounding, and the axis passed in, such as (1,
  // 2, 3), need not have unit length.
  Vector3d x = Vector3d::kXAxis, y = Vector3d::kYAxis, z = Vector3d::kZAxis;
  x.rotateBy(angle, axis);
  y.rotateBy(angle, axis);
  z.rotateBy(angle, axis);
  return Columns(x, y, z);
}

struct Check3dCase {
  const char* name;
  Matrix3d m;
  bool valid;
  // GoogleTest finds this by argument type and prints the case name in place of the raw bytes.
  friend void PrintTo(const Check3dCase& c, std::ostream* os) { *os << c.name; }
};

class SanityCheck3d : public ::testing::TestWithParam<Check3dCase> {};

TEST_P(SanityCheck3d, AcceptsOrthonormalColumns) {
  EXPECT_EQ(LocalPlacement3d::SanityCheck(GetParam().m), GetParam().valid) << GetParam().name;
}

// The upper left 3x3 block stays a rotation while the origin is far out and the last row becomes
// 5, 0, 0, 0. The case expects true, so only the axes may count.
Matrix3d WithTranslationAndLastRow() {
  Matrix3d m = Rotation(0.3, Vector3d(1, 2, 3));
  m.setOrigin({1e6, -3, 7});
  m.entry[3][0] = 5;
  m.entry[3][3] = 0;
  return m;
}

// Comparisons with NaN are false, so a check that only rejects a deviation above the tolerance
// would let this matrix through.
Matrix3d WithNan() {
  Matrix3d m;
  m.entry[1][1] = std::nan("");
  return m;
}

INSTANTIATE_TEST_SUITE_P(Values, SanityCheck3d,
                         ::testing::Values(Check3dCase{"identity", Matrix3d(), true},
                                           Check3dCase{"scaledX", Columns({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
                                           Check3dCase{"rotation", Rotation(1.234, Vector3d(1, -2, 0.5)), true},
                                           Check3dCase{"rotationZ", Rotation(GE3D::kPi / 6, Vector3d::kZAxis), true},
                                           Check3dCase{"mirror", Columns({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), true},
                                           Check3dCase{"translationAndLastRow", WithTranslationAndLastRow(), true},
                                           Check3dCase{"skewXY", Columns({1, 0, 0}, {1e-3, 1, 0}, {0, 0, 1}), false},
                                           Check3dCase{"skewYZ", Columns({1, 0, 0}, {0, 1, 0}, {0, 0.6, 0.8}), false},
                                           Check3dCase{"skewXZ", Columns({0.8, 0.6, 0}, {0, 0, 1}, {1, 0, 0}), false},
                                           Check3dCase{"zeroZ", Columns({1, 0, 0}, {0, 1, 0}, {0, 0, 0}), false},
                                           Check3dCase{"nan", WithNan(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SanityCheck3d, LengthJustOutsideTheToleranceDependsOnTheScaleTolerance) {
  const Matrix3d m = Columns({1 + 2e-9, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // This check has to run before SetSclTol: it needs the initial tolerance, which is too tight for
  // an axis 2e-9 too long.
  EXPECT_FALSE(LocalPlacement3d::SanityCheck(m));
  GTOL::ScopedTol scope;
  GTOL::SetSclTol(1e-8);
  EXPECT_TRUE(LocalPlacement3d::SanityCheck(m));
}

struct Check2dCase {
  const char* name;
  Matrix2d m;
  bool valid;
  friend void PrintTo(const Check2dCase& c, std::ostream* os) { *os << c.name; }
};

class SanityCheck2d : public ::testing::TestWithParam<Check2dCase> {};

TEST_P(SanityCheck2d, AcceptsOrthonormalColumns) {
  EXPECT_EQ(LocalPlacement2d::SanityCheck(GetParam().m), GetParam().valid) << GetParam().name;
}

// The arguments go row by row, so the axes are the columns (a, c) and (b, d). Planar(0, -1, 1, 0)
// has x axis (0, 1) and y axis (-1, 0), a quarter turn.
Matrix2d Planar(double a, double b, double c, double d) {
  Matrix2d m;
  m.entry[0][0] = a;
  m.entry[0][1] = b;
  m.entry[1][0] = c;
  m.entry[1][1] = d;
  m.entry[0][2] = 100;  // the translation is not examined
  m.entry[2][1] = 3;    // nor the last row
  return m;
}

INSTANTIATE_TEST_SUITE_P(Values, SanityCheck2d,
                         ::testing::Values(Check2dCase{"identity", Matrix2d(), true},
                                           Check2dCase{"rotation", Matrix2d().setToRotation(2.5), true},
                                           Check2dCase{"mirror", Planar(1, 0, 0, -1), true},
                                           Check2dCase{"moved", Planar(0, -1, 1, 0), true},
                                           Check2dCase{"scaledX", Planar(2, 0, 0, 1), false},
                                           Check2dCase{"scaledY", Planar(1, 0, 0, 0.5), false},
                                           Check2dCase{"skew", Planar(1, 0.01, 0, 1), false},
                                           Check2dCase{"nan", Planar(std::nan(""), 0, 0, 1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalPlacement3d, DefaultAxesAreExact) {
  const LocalPlacement3d p;
  EXPECT_EQ(p.m_xAxis.x, 1);
  EXPECT_EQ(p.m_xAxis.y, 0);
  EXPECT_EQ(p.m_zAxis.z, 1);
  EXPECT_EQ(p.m_origin.x, 0);
  EXPECT_EQ(LocalPlacement3d::kDefault.m_zAxis.z, 1);
  EXPECT_EQ(LocalPlacement2d::kDefault.m_xAxis.x, 1);
}

// The order is origin, x axis, z axis; no y axis is printed. Each point dump ends with an empty
// line, and the joining blank therefore opens the next one.
TEST(LocalPlacement3d, DumpJoinsThreePointDumpsWithBlanks) {
  EXPECT_EQ(GE3DTEST::MaskIds(Narrow(LocalPlacement3d().Debug())),
            "Point3d[N] start\t0.000000, 0.000000, 0.000000\n\n"
            " Point3d[N] start\t1.000000, 0.000000, 0.000000\n\n"
            " Point3d[N] start\t0.000000, 0.000000, 1.000000\n\n");
}

TEST(LocalPlacement2d, DumpJoinsTwoPointDumps) {
  EXPECT_EQ(GE3DTEST::MaskIds(Narrow(LocalPlacement2d().Debug())),
            "Point2d[N] start\t0.000000, 0.000000\n\n"
            " Point2d[N] start\t1.000000, 0.000000\n\n");
}

TEST(LocalPlacement2d, PropertySetHoldsTheMembersSets) {
  // The caller owns the returned set. The placement is a temporary that is gone after this
  // statement, so nothing read from the set below may live in it.
  std::unique_ptr<PSET::PropertySet> set(LocalPlacement2d().GetPset());
  EXPECT_EQ(Narrow(set->m_name), "GE3D::LocalPlacement2d const*");
  const auto& children = set->GetProperties();
  ASSERT_EQ(children.size(), 2u);
  const char* names[] = {"GE3D::Point2d const*", "GE3D::Vector2d const*"};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* child = dynamic_cast<PSET::PropertySet*>(children[i]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Narrow(child->m_name), names[i]);
    EXPECT_EQ(child->m_pParent, set.get());
    ASSERT_EQ(child->GetProperties().size(), 2u);
    EXPECT_EQ(Narrow(child->GetProperties()[0]->m_name), "x");
    EXPECT_EQ(Narrow(child->GetProperties()[1]->m_name), "y");
  }
}

TEST(LocalPlacement3d, PropertySetHoldsOriginAndBothAxes) {
  std::unique_ptr<PSET::PropertySet> set(LocalPlacement3d().GetPset());
  const auto& children = set->GetProperties();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(Narrow(children[2]->m_name), "GE3D::Vector3d const*");
  EXPECT_EQ(dynamic_cast<PSET::PropertySet*>(children[2])->GetProperties().size(), 3u);
}

TEST(LocalPlacement2d, CopyKeepsALoadedAxisAsItIs) {
  CArchive out;
  // The order and widths must match what the loading constructor reads. The axis goes in as (2,
  // 0), so a 2 in the copy shows that neither loading nor copying normalises it.
  out << std::int32_t{0} << std::int32_t{0} << 1.0 << 2.0 << std::int32_t{0} << 2.0 << 0.0;
  CArchive in{std::vector<std::uint8_t>(out.GetBytes())};
  const LocalPlacement2d loaded(in);
  std::unique_ptr<LocalPlacement2d> copy(loaded.Copy());
  EXPECT_EQ(copy->m_xAxis.x, 2);
  EXPECT_EQ(copy->m_origin.y, 2);
  EXPECT_EQ(copy->GetType(), 4);
}

}  // namespace
