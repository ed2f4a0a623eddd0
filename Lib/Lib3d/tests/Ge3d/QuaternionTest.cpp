// Quaternions and rigid transforms: construction from matrices and back, products, inverses, spherical
// interpolation, rotation of points and vectors, and their dumps, archives and property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/Transform3d.h"
#include "ValueTestSupport.h"

namespace {

using GE3D::kPi;
using GE3D::Matrix3d;
using GE3D::Quaternion;
using GE3D::Transform3d;
using GE3D::UnitVector3d;
using GE3D::Vector3d;
using GE3DTEST::AssertExpression;

// Each component is compared on its own, so q and -q count as different here even though they turn
// points the same way. A caller whose sign is open must settle it first. With tol 0 the components
// must match exactly, and a NaN component fails at every tolerance.
void ExpectQ(const Quaternion& q, double w, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(q.w, w, tol);
  EXPECT_NEAR(q.x, x, tol);
  EXPECT_NEAR(q.y, y, tol);
  EXPECT_NEAR(q.z, z, tol);
}

// Starts from a default matrix and replaces only the three diagonal entries. The identity case
// below relies on the default being the identity, so the off-diagonal and last entries stay those
// of an untranslated matrix.
Matrix3d Diagonal(double a, double b, double c) {
  Matrix3d m;
  m.entry[0][0] = a;
  m.entry[1][1] = b;
  m.entry[2][2] = c;
  return m;
}

// The matrix whose columns are the x, y and z axes turned by angle about axis (Rodrigues, not quaternions).
Matrix3d RotationMatrix(double angle, const Vector3d& axis) {
  // These are copies because rotateBy changes the vector it is called on, and the axis constants
  // must keep their values.
  Vector3d x = Vector3d::kXAxis;
  Vector3d y = Vector3d::kYAxis;
  Vector3d z = Vector3d::kZAxis;
  x.rotateBy(angle, axis);
  y.rotateBy(angle, axis);
  z.rotateBy(angle, axis);
  Matrix3d m;
  // The origin is passed as the position, so the last column carries no translation and the result
  // can be compared entry by entry with a matrix made from a quaternion.
  m.setCoordSystem(GE3D::Point3d::kOrigin, x, y, z);
  return m;
}

// One matrix and the four components expected from it. The name becomes the suffix of the
// generated test, so it must be unique in the table and made of letters, digits or underscores.
struct FromMatrixCase {
  const char* name;
  Matrix3d mat;
  double w, x, y, z;
};

class QuaternionFromMatrix : public ::testing::TestWithParam<FromMatrixCase> {};

// No sign is adjusted here: the table also fixes which of the two equivalent quaternions is
// returned. The half turn about x must come back as (0, 1, 0, 0) and not as (0, -1, 0, 0).
TEST_P(QuaternionFromMatrix, GivesTheRotation) {
  const FromMatrixCase& c = GetParam();
  ExpectQ(Quaternion(c.mat), c.w, c.x, c.y, c.z);
}

// The cosine and the sine of 45 degrees, about 0.7071. A quarter turn has these as components
// because a quaternion stores half the angle.
const double kHalfRoot2 = std::sqrt(0.5);

// The half turns matter because w is 0 there and cannot serve as a divisor. For Diagonal(1, -1,
// -1), 1 + 1 - 1 - 1 = 0 gives w = 0, while 1 + 1 + 1 + 1 = 4 equals 4x² and gives x = 1. Each
// half turn makes a different component the largest one.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionFromMatrix,
    ::testing::Values(FromMatrixCase{"identity", Matrix3d(), 1, 0, 0, 0},
                      FromMatrixCase{"halfTurnX", Diagonal(1, -1, -1), 0, 1, 0, 0},
                      FromMatrixCase{"halfTurnY", Diagonal(-1, 1, -1), 0, 0, 1, 0},
                      FromMatrixCase{"halfTurnZ", Diagonal(-1, -1, 1), 0, 0, 0, 1},
                      FromMatrixCase{"quarterTurnZ", RotationMatrix(kPi / 2, Vector3d::kZAxis), kHalfRoot2, 0, 0,
                                     kHalfRoot2},
                      // Not a rotation: still a unit quaternion, from the largest diagonal combination.
                      FromMatrixCase{"scaled", Diagonal(2, 2, 2), 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The axis may have any length but zero. The quaternion gets it through UnitVector3d, while the
// expected matrix gets the raw vector through rotateBy, so (1, 1, 1) checks that both paths
// normalise alike.
struct AngleAxisCase {
  double angle;
  Vector3d axis;
};

class QuaternionRoundTrip : public ::testing::TestWithParam<AngleAxisCase> {};

// Two conversions are checked in one pass: quaternion to matrix against a matrix built without
// quaternions, then that matrix back to a quaternion. An error made symmetrically in both
// conversions would still show in the first comparison.
TEST_P(QuaternionRoundTrip, MatrixIsTheRotationAndGivesTheQuaternionBack) {
  const AngleAxisCase& c = GetParam();
  const Quaternion q(c.angle, UnitVector3d(c.axis));
  const Matrix3d m = q.getMatrix3d();
  const Matrix3d expected = RotationMatrix(c.angle, c.axis);
  // All sixteen entries are compared, so a stray translation or a wrong bottom row fails as well.
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(m.entry[r][col], expected.entry[r][col], 1e-12) << r << col;

  // The quaternion from the matrix is q or -q: whichever has its largest component positive.
  const Quaternion back(m);
  // The loop below looks for the component of greatest magnitude but keeps its sign. On equal
  // magnitudes the first one stays, because the comparison is strict.
  const double comps[4] = {q.w, q.x, q.y, q.z};
  double largest = 0;
  for (double v : comps)
    if (std::fabs(v) > std::fabs(largest)) largest = v;
  // For the angle 3.5 about (0.3, 0.4, -0.8), q is about (-0.178, 0.313, 0.417, -0.834). Its
  // largest component is z, which is negative, so the sign is -1 and the expected quaternion is
  // (0.178, -0.313, -0.417, 0.834).
  const double sign = largest >= 0 ? 1.0 : -1.0;
  ExpectQ(back, sign * q.w, sign * q.x, sign * q.y, sign * q.z);
}

// The angles include a negative one, a half turn where w is practically 0, and 3.5, which is
// beyond a half turn and makes w negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionRoundTrip,
    ::testing::Values(AngleAxisCase{kPi / 2, Vector3d(0, 0, 1)}, AngleAxisCase{kPi / 3, Vector3d(1, 1, 1)},
                      AngleAxisCase{2.5, Vector3d(0, 1, 0)}, AngleAxisCase{-1.2, Vector3d(1, -2, 0.5)},
                      AngleAxisCase{kPi, Vector3d(1, 0, 0)}, AngleAxisCase{3.5, Vector3d(0.3, 0.4, -0.8)}));

// The components are cos(angle / 2) followed by the unit axis times sin(angle / 2). A half turn
// about y therefore gives cos 90° = 0 and sin 90° = 1, which is (0, 0, 1, 0).
TEST(Quaternion, AngleAndAxisGiveHalfAngleComponents) {
  ExpectQ(Quaternion(), 1, 0, 0, 0);
  ExpectQ(Quaternion(kPi / 2, UnitVector3d(0, 0, 1)), kHalfRoot2, 0, 0, kHalfRoot2);
  // A plain vector is normalised on its way to a unit axis.
  ExpectQ(Quaternion(kPi, Vector3d(0, 3, 0)), 0, 0, 1, 0);
}

TEST(Quaternion, ProductComposesRotations) {
  Quaternion q(kPi / 2, UnitVector3d(0, 0, 1));
  // Two quarter turns about z add up to a half turn: w = 0.5 - 0.5 = 0 and z = 0.5 + 0.5 = 1.
  q *= Quaternion(kPi / 2, UnitVector3d(0, 0, 1));
  ExpectQ(q, 0, 0, 0, 1);
  // x then y is not y then x: the product is this * other.
  Quaternion a(kPi / 2, UnitVector3d(1, 0, 0));
  // With r = 0.7071 the factors are (r, r, 0, 0) and (r, 0, r, 0), so each component of the
  // product is r * r = 0.5. The opposite order would give z = -0.5, which makes z the component
  // that detects swapped operands.
  a *= Quaternion(kPi / 2, UnitVector3d(0, 1, 0));
  ExpectQ(a, 0.5, 0.5, 0.5, 0.5);
}

// For (2, 0, 0, 0) the squared norm is 4 and w becomes 2 / 4 = 0.5. The second quaternion has norm
// 1, so only the signs of x, y and z change.
TEST(Quaternion, InverseDividesTheConjugateByTheSquaredNorm) {
  ExpectQ(Quaternion(2, 0, 0, 0).inverse(), 0.5, 0, 0, 0);
  ExpectQ(Quaternion(0.5, 0.5, 0.5, 0.5).inverse(), 0.5, -0.5, -0.5, -0.5);
  // The squared norm is 0 here. The call returns normally with a w that is not finite, so a caller
  // that may hold a zero quaternion has to check for it.
  const Quaternion zero = Quaternion(0, 0, 0, 0).inverse();
  EXPECT_FALSE(std::isfinite(zero.w));
}

// The y column is (2(xy - wz), 1 - 2(x² + z²), 2(yz + wx)), and the middle entry is 1 - 2(0.25 +
// 0.25) = 0. AssertExpression yields the text of the assertion that failed, so this string has to
// follow any change to the asserted expression.
TEST(Quaternion, MatrixWithAZeroColumnFails) {
  // (0, 0.5, 0, 0.5) is not a unit quaternion: its y column is (0, 0, 0).
  EXPECT_EQ(AssertExpression([] { Quaternion(0, 0.5, 0, 0.5).getMatrix3d(); }), "!IsNan()");
}

TEST(Quaternion, RotatesPointsAndVectorsWhateverItsLength) {
  const Quaternion q(kPi / 2, UnitVector3d(0, 0, 1));
  Vector3d v(1, 0, 0);
  v.rotateBy(q);
  GE3DTEST::ExpectPt(GE3D::Point3d(v.x, v.y, v.z), 0, 1, 0);
  GE3D::Point3d p(1, 2, 3);
  // Doubling the components makes the squared norm 4. A plain q * p * conjugate(q) would stretch
  // the point by 4, so the expected (-2, 1, 3) holds only if the rotation divides by the squared
  // norm.
  p.rotateBy(Quaternion(2 * q.w, 2 * q.x, 2 * q.y, 2 * q.z));
  GE3DTEST::ExpectPt(p, -2, 1, 3);
  // The same as the rotation by angle and axis.
  GE3D::Point3d r(0.3, -1, 2);
  GE3D::Point3d s = r;
  // The axis is not a unit vector. It is normalised for the quaternion, and the angle and axis
  // overload must treat it the same way for r and s to agree.
  r.rotateBy(Quaternion(1.1, UnitVector3d(1, 2, 3)));
  s.rotateBy(1.1, Vector3d(1, 2, 3));
  GE3DTEST::ExpectPt(r, s.x, s.y, s.z);
}

// At t = 0 and t = 1 the ends themselves come back. The quaternions are 45 degrees apart, so
// halfway is 22.5 degrees, or pi / 8, which as a rotation is a turn of 45 degrees about z.
TEST(Slerp, InterpolatesAlongTheArc) {
  const Quaternion q1;
  const Quaternion q2(kPi / 2, UnitVector3d(0, 0, 1));
  ExpectQ(GE3D::slerp(q1, q2, 0), 1, 0, 0, 0);
  ExpectQ(GE3D::slerp(q1, q2, 1), q2.w, 0, 0, q2.z);
  ExpectQ(GE3D::slerp(q1, q2, 0.5), std::cos(kPi / 8), 0, 0, std::sin(kPi / 8));
}

// For equal or opposite quaternions the sine of the angle between them is 0, and the usual weights
// would divide by it. The first quaternion must come back unchanged for every t, hence the
// tolerance of 0.
TEST(Slerp, EqualOrOppositeQuaternionsGiveTheFirst) {
  const Quaternion q1(1, 0, 0, 0);
  for (double t : {0.0, 0.3, 1.0}) {
    ExpectQ(GE3D::slerp(q1, q1, t), 1, 0, 0, 0, 0);
    ExpectQ(GE3D::slerp(q1, Quaternion(-1, 0, 0, 0), t), 1, 0, 0, 0, 0);
  }
}

// With w = 0.9999999, x is about 4.47e-4 and the angle is too small for the sine weights. The
// plain average is returned whatever t is: 0.9 gives the midpoint, neither near q2 nor normalised
// again.
TEST(Slerp, NearlyEqualQuaternionsGiveTheAverage) {
  const double w = 0.9999999;
  const Quaternion q2(w, std::sqrt(1 - w * w), 0, 0);
  ExpectQ(GE3D::slerp(Quaternion(), q2, 0.9), (1 + w) / 2, q2.x / 2, 0, 0, 0);
}

// A NaN makes ordinary comparisons false, so it would slip past tests for equal or nearly equal
// inputs. The assertion on the half angle is what stops it.
TEST(Slerp, NonFiniteAngleFails) {
  const Quaternion nan(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0);
  EXPECT_EQ(AssertExpression([&] { GE3D::slerp(Quaternion(), nan, 0.5); }), "!Common::IsNan(halfTheta)");
}

TEST(Quaternion, DumpArchiveAndPropertySet) {
  Quaternion q(0.5, -0.5, 0.25, 1);
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(q.Debug())),
            "Quaternion[N] start\n    0.500000, -0.500000, 0.250000, 1.000000\n");
  const auto bytes = GE3DTEST::Store(q);
  // Four leading bytes are followed by four doubles of 8 bytes each, 36 in all. This is an ASSERT
  // because the next lines read at offset 4.
  ASSERT_EQ(bytes.size(), 4u + 4 * 8);
  double w = 0;
  // The value is copied out because a double at offset 4 of a byte buffer need not be aligned for
  // direct access.
  std::memcpy(&w, bytes.data() + 4, 8);
  EXPECT_EQ(w, 0.5);  // w first
  // Tolerance 0: the archive holds doubles in full, so nothing may be lost on the way through it.
  ExpectQ(GE3DTEST::LoadValue<Quaternion>(bytes), 0.5, -0.5, 0.25, 1, 0);
  // The caller owns the returned set, so it goes straight into a unique_ptr.
  const std::unique_ptr<PSET::PropertySet> set(q.GetPset());
  EXPECT_EQ(GE3DTEST::ChildNames(*set), (std::vector<std::string>{"w", "x", "y", "z"}));
  EXPECT_EQ(q.GetType(), 14);
  // An archive constructed this way is in storing mode, and the constructor that reads a
  // quaternion must refuse it.
  CArchive storing;
  EXPECT_EQ(AssertExpression([&] { Quaternion loaded(storing); }), "!ar.IsStoring()");
}

// All comparisons are exact. The default constructor and the path through an identity matrix must
// agree to the last bit, including a scale of 1.
TEST(Transform3d, DefaultAndIdentityAreTheSame) {
  for (const Transform3d& t : {Transform3d(), Transform3d(Matrix3d())}) {
    GE3DTEST::ExpectPt(t.pt, 0, 0, 0, 0);
    ExpectQ(t.m_q, 1, 0, 0, 0, 0);
    EXPECT_EQ(t.m_fScale, 1.0);
  }
}

TEST(Transform3d, ReadsPositionRotationAndWeightOfTheMatrix) {
  Matrix3d m = RotationMatrix(kPi / 2, Vector3d::kZAxis);
  m.entry[0][3] = 1;
  m.entry[1][3] = 2;
  m.entry[2][3] = 3;
  // The last diagonal entry is read as the scale. The position is taken as it stands: (1, 2, 3) is
  // not divided by the 2.
  m.entry[3][3] = 2;
  const Transform3d t(m);
  GE3DTEST::ExpectPt(t.pt, 1, 2, 3, 0);
  ExpectQ(t.m_q, kHalfRoot2, 0, 0, kHalfRoot2);
  EXPECT_EQ(t.m_fScale, 2.0);
  // Writing the matrix again must put the scale back into the same entry and leave the axes at
  // unit length.
  const Matrix3d back = t.getMatrix3d();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.entry[r][c], m.entry[r][c], 1e-15) << r << c;
}

// An x axis of length 2 is not part of a rigid placement, and the constructor rejects it. A scale
// is accepted in entry[3][3], as the test above shows, but not in the axes.
TEST(Transform3d, MatrixWithAScaledAxisFails) {
  Matrix3d m;
  m.entry[0][0] = 2;
  EXPECT_EQ(AssertExpression([&] { Transform3d t(m); }), "SanityCheck(mat3d)");
}

TEST(Transform3d, DumpArchiveAndPropertySet) {
  Transform3d t;
  // m_q is left at its default, so the dump shows the identity quaternion between the point and
  // the scale.
  t.pt = GE3D::Point3d(1, 2, 3);
  t.m_fScale = 0.5;
  EXPECT_EQ(GE3DTEST::MaskIds(GE3DTEST::Narrow(t.Debug())),
            "Transform3d[N] start\n    pt.x=1.000000, pt.y=2.000000, pt.z=3.000000, m_q.w=1.000000, m_q.x=0.000000, "
            "m_q.y=0.000000, m_q.z=0.000000, m_fScale=0.500000\n");
  const auto bytes = GE3DTEST::Store(t);
  // The point takes 24 bytes and the quaternion 32, each with 4 leading bytes of its own, and the
  // scale takes 8. With the transform's own 4 bytes the total is 76.
  EXPECT_EQ(bytes.size(), 4u + (4 + 24) + (4 + 32) + 8);
  const Transform3d loaded = GE3DTEST::LoadValue<Transform3d>(bytes);
  GE3DTEST::ExpectPt(loaded.pt, 1, 2, 3, 0);
  EXPECT_EQ(loaded.m_fScale, 0.5);
  const std::unique_ptr<PSET::PropertySet> set(t.GetPset());
  // This must stop the test when it fails, because the entries are indexed below. Their order is
  // point, quaternion, scale.
  ASSERT_EQ(set->m_props.size(), 3u);
  EXPECT_EQ(set->m_props[0]->GetName(), GE3D::GetPsetName<GE3D::Point3d>());
  EXPECT_EQ(set->m_props[1]->GetName(), GE3D::GetPsetName<Quaternion>());
  EXPECT_EQ(GE3DTEST::Narrow(set->m_props[2]->GetName()), "Scale");
  // Each property points back to the set that holds it, so the link has to be the address of this
  // very set.
  EXPECT_EQ(set->m_props[2]->GetParent(), set.get());
  EXPECT_EQ(t.GetType(), 16);
}

}  // namespace
