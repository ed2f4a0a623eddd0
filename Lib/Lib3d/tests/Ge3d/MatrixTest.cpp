// The matrices: products, determinant and inverse, coordinate systems, text and OpenGL forms, dumps and
// property sets.
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Matrix.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"

namespace {

using GE3D::Matrix2d;
using GE3D::Matrix3d;
using GE3D::Point3d;
using GE3D::Vector3d;
using GE3DTEST::Narrow;

// Checks the spatial, planar and freely sized matrices against results worked out by hand. Helpers
// build the inputs from rows, a translation or a turn about z; results are compared exactly where
// no rounding enters and with a tolerance elsewhere. Entries are addressed as [row][column], the
// axes of a coordinate system are columns and its origin is the last column. The text, dump and
// property set tests all rely on row by row order.
Matrix3d FromRows(std::initializer_list<double> values) {
  Matrix3d m;
  int i = 0;
  // The running index splits into row and column: the seventh value has i = 6 and goes to [1][2].
  // At most sixteen values may be given; with fewer, the remaining entries keep those of the
  // identity.
  for (double v : values) m.entry[i / 4][i % 4] = v, ++i;
  return m;
}

Matrix3d Translation(double x, double y, double z) { return Matrix3d().setOrigin({x, y, z}); }

// The columns are the turned axes, so a positive angle takes x towards y: at a quarter turn the x
// axis becomes (0, 1, 0).
Matrix3d RotationZ(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return Matrix3d().setCoordSystem({0, 0, 0}, {c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

// A NaN on either side fails too, as its difference is never within the tolerance. The row and
// column in the message locate the entry.
void ExpectNear(const Matrix3d& a, const Matrix3d& b, double tol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.entry[r][c], b.entry[r][c], tol) << r << "," << c;
}

TEST(Matrix3d, DefaultIsTheIdentity) {
  const Matrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.entry[r][c], r == c ? 1.0 : 0.0);
  EXPECT_TRUE(m.isEqualTo(Matrix3d::kIdentity));
  // No entry except the first has its identity value here, so setToIdentity has to write the whole
  // matrix, last row included.
  Matrix3d other = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  other.setToIdentity();
  EXPECT_TRUE(other.isEqualTo(Matrix3d::kIdentity));
}

TEST(Matrix3d, GLMatrixIsColumnMajor) {
  float out[16];
  Translation(1, 2, 3).getGLMatrix(out);
  EXPECT_EQ(out[12], 1.0f);
  EXPECT_EQ(out[13], 2.0f);
  EXPECT_EQ(out[14], 3.0f);
  EXPECT_EQ(out[15], 1.0f);
  // The value 10 * r + c encodes the position, so a swapped row and column shows up: entry [1][2]
  // is 12 and must land at out[9]. Such small integers are exact as float.
  const Matrix3d m = FromRows({0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33});
  m.getGLMatrix(out);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[c * 4 + r], static_cast<float>(10 * r + c));
}

// The point (1, 0, 0) is first turned to (0, 1, 0) and then moved to (5, 1, 0). The opposite order
// would give (0, 6, 0). The compound form must multiply on the right as well.
TEST(Matrix3d, ProductAppliesTheRightFactorFirst) {
  const Matrix3d tr = Translation(5, 0, 0) * RotationZ(GE3D::kPi / 2);
  Point3d p(1, 0, 0);
  p.transformBy(tr);
  EXPECT_NEAR(p.x, 5, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  Matrix3d m = Translation(5, 0, 0);
  m *= RotationZ(GE3D::kPi / 2);
  EXPECT_TRUE(m.isEqualTo(tr));
}

struct InverseCase {
  const char* name;
  Matrix3d m;
  double det;
  friend void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }
};

class Inverse : public ::testing::TestWithParam<InverseCase> {};

// Both products are checked, since the inverse has to work from either side.
TEST_P(Inverse, TimesTheMatrixIsTheIdentity) {
  const Matrix3d& m = GetParam().m;
  EXPECT_NEAR(m.determinant(), GetParam().det, 1e-9) << GetParam().name;
  ExpectNear(m * m.inverse(), Matrix3d::kIdentity, 1e-12);
  ExpectNear(m.inverse() * m, Matrix3d::kIdentity, 1e-12);
}

// The scale case has determinant 2 * 3 * 4 = 24. The dense and projective cases have a last row
// other than 0, 0, 0, 1, so an inverse that handles only rotation and translation would fail on
// them.
INSTANTIATE_TEST_SUITE_P(
    Values, Inverse,
    ::testing::Values(InverseCase{"identity", Matrix3d(), 1},
                      InverseCase{"placement", Translation(3, -4, 5) * RotationZ(0.7), 1},
                      InverseCase{"scale", FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}), 24},
                      InverseCase{"dense", FromRows({2, 1, 0, 3, 1, 3, 2, 0, 0, 2, 4, 1, 1, 0, 1, 5}), 23},
                      InverseCase{"projective", FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1}), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A singular matrix is reported through the entries of the result, not by a failure, so callers
// have to ask IsNan. It also answers true for an infinite entry, as the last check shows.
TEST(Matrix3d, InverseOfASingularMatrixIsNan) {
  Matrix3d zero;
  for (auto& row : zero.entry)
    for (double& v : row) v = 0;
  EXPECT_TRUE(zero.inverse().IsNan());
  EXPECT_FALSE(Matrix3d().IsNan());
  Matrix3d inf;
  inf.entry[3][0] = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(inf.IsNan());
}

TEST(Matrix3d, EqualityIsStrictPerEntry) {
  Matrix3d a;
  Matrix3d b;
  // A difference of 1e-9 already counts as unequal while 5e-10 does not, so the limit itself is
  // excluded. NaN makes matrices unequal.
  b.entry[2][3] = 1e-9;
  EXPECT_FALSE(a.isEqualTo(b));
  b.entry[2][3] = 5e-10;
  EXPECT_TRUE(a.isEqualTo(b));
  b.entry[3][3] = std::nan("");
  EXPECT_FALSE(a.isEqualTo(b));
}

// The planar translation moves from column 2 to column 3, here 5 and 7, and the new third row and
// column are those of the identity.
TEST(Matrix3d, FromMatrix2dLiftsAxesAndTranslation) {
  Matrix2d a;
  a.setToRotation(0.5);
  a.entry[0][2] = 5;
  a.entry[1][2] = 7;
  a.entry[2][0] = 9;  // the last row of the planar matrix is not used
  const Matrix3d m(a);
  EXPECT_EQ(m.entry[0][3], 5);
  EXPECT_EQ(m.entry[1][3], 7);
  EXPECT_EQ(m.entry[2][3], 0);
  EXPECT_EQ(m.entry[0][1], a.entry[0][1]);
  EXPECT_EQ(m.entry[1][0], a.entry[1][0]);
  EXPECT_EQ(m.entry[2][2], 1);
  EXPECT_EQ(m.entry[3][3], 1);
  EXPECT_EQ(m.entry[2][0], 0);
}

TEST(Matrix3d, CoordinateSystemIsStoredAsGiven) {
  // Starting from 1 to 16 shows that setCoordSystem also resets the last row: [3][0] goes from 13
  // to 0 and [3][3] from 16 to 1.
  Matrix3d m = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  m.setCoordSystem({1, 2, 3}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(m.entry[0][0], 2);  // not normalised
  EXPECT_EQ(m.entry[3][0], 0);
  EXPECT_EQ(m.entry[3][3], 1);
  EXPECT_EQ(m.entry[2][3], 3);
  Point3d origin;
  Vector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  EXPECT_EQ(origin.y, 2);
  EXPECT_EQ(x.x, 2);
  EXPECT_EQ(y.y, 1);
  EXPECT_EQ(z.z, 1);
  EXPECT_EQ(m.getOrigin().x, 1);
  EXPECT_EQ(m.getZAxis().z, 1);
  m.setOrigin({7, 8, 9});
  EXPECT_EQ(m.getOrigin().z, 9);
  // setOrigin must leave the axes alone, so the x axis keeps its length of 2.
  EXPECT_EQ(m.entry[0][0], 2);
}

TEST(Matrix3d, TextFormRoundTrips) {
  const Matrix3d m = Translation(-469.304222262, 0.1, 1e5) * RotationZ(1.234);
  Matrix3d read;
  // Eleven decimals lose about 5e-12 per entry at most, well inside the tolerance of isEqualTo.
  EXPECT_EQ(read.Parse(m.ToStr(11)), POINT_PARSE_OK);
  EXPECT_TRUE(read.isEqualTo(m));
  EXPECT_EQ(Narrow(Matrix3d().ToStr(1)), "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0");
}

class ParseCount : public ::testing::TestWithParam<const wchar_t*> {};

// The count has to be settled before the first entry is written, or a failed parse would leave a
// half-filled matrix.
TEST_P(ParseCount, OtherThanSixteenNumbersLeaveTheMatrixUnchanged) {
  Matrix3d m = Translation(1, 2, 3);
  EXPECT_EQ(m.Parse(GetParam()), POINT_PARSE_ERR_COUNT);
  EXPECT_TRUE(m.isEqualTo(Translation(1, 2, 3)));
}

// A trailing comma after sixteen numbers is refused as well, not ignored.
INSTANTIATE_TEST_SUITE_P(Values, ParseCount,
                         ::testing::Values(L"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                                           L"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17",
                                           L"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,", L""));

TEST(Matrix3d, ParseOfSixteenNumbersFillsRows) {
  Matrix3d m;
  EXPECT_EQ(m.Parse(L" 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 "), POINT_PARSE_OK);
  EXPECT_EQ(m.entry[0][1], 2);
  EXPECT_EQ(m.entry[3][3], 16);
}

TEST(Matrix3d, DumpHasAHeaderAndFourIndentedRows) {
  const Matrix3d m = Translation(1, 2, 3);
  CString expected;
  // The id is asked for m itself, so the header matches whatever number this object has.
  expected.Format(L"Matrix3d[%d] start\n", GE3D::GetDebugId(&m));
  expected += L"    1.000000, 0.000000, 0.000000, 1.000000\n";
  expected += L"    0.000000, 1.000000, 0.000000, 2.000000\n";
  expected += L"    0.000000, 0.000000, 1.000000, 3.000000\n";
  expected += L"    0.000000, 0.000000, 0.000000, 1.000000\n";
  EXPECT_EQ(Narrow(m.Debug()), Narrow(expected));
}

TEST(Matrix3d, PropertySetListsEntriesRowByRow) {
  const Matrix3d m = FromRows({0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33});
  std::unique_ptr<PSET::PropertySet> set(m.GetPset());
  ASSERT_EQ(set->GetProperties().size(), 16u);
  // Index 6 is row 1, column 2, because 6 = 1 * 4 + 2.
  const auto* p = dynamic_cast<PSET::PropertyReal*>(set->GetProperties()[6]);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Narrow(p->m_name), "[1][2]");
  EXPECT_EQ(p->m_value, 12);
}

TEST(Matrix2d, RotationByQuarterTurnMapsXToY) {
  GE3D::Point2d p(1, 0);
  p.transformBy(Matrix2d().setToRotation(GE3D::kPi / 2));
  // The cosine of the rounded quarter turn is not exactly 0, hence the tolerance.
  EXPECT_NEAR(p.x, 0, 1e-15);
  EXPECT_NEAR(p.y, 1, 1e-15);
}

TEST(Matrix2d, InverseAndProduct) {
  Matrix2d m;
  m.setCoordSystem({3, -2}, GE3D::UnitVector2d(1, 1), GE3D::UnitVector2d(-1, 1));
  // The vectors (1, 1) and (-1, 1) must have been normalised on construction; with their given
  // lengths the determinant would be 2.
  EXPECT_NEAR(m.determinant(), 1, 1e-15);
  const Matrix2d i = m * m.inverse();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(i.entry[r][c], r == c ? 1 : 0, 1e-15);
  EXPECT_EQ(m.entry[0][2], 3);
  EXPECT_EQ(m.entry[2][2], 1);
  Matrix2d zero;
  zero.entry[0][0] = zero.entry[1][1] = zero.entry[2][2] = 0;
  const Matrix2d bad = zero.inverse();
  EXPECT_FALSE(std::isfinite(bad.entry[0][0]));
}

TEST(Matrix2d, TextAndDump) {
  const Matrix2d m;
  EXPECT_EQ(Narrow(m.ToStr(0)), "1,0,0,0,1,0,0,0,1");
  CString expected;
  expected.Format(L"Matrix2d[%d] start\n", GE3D::GetDebugId(&m));
  expected += L"    1.000000, 0.000000, 0.000000\n    0.000000, 1.000000, 0.000000\n    0.000000, 0.000000, 1.000000\n";
  EXPECT_EQ(Narrow(m.Debug()), Narrow(expected));
  std::unique_ptr<PSET::PropertySet> set(m.GetPset());
  ASSERT_EQ(set->GetProperties().size(), 9u);
  EXPECT_EQ(Narrow(set->GetProperties()[8]->m_name), "[2][2]");
}

TEST(Matrix, EntriesDumpAndPropertySet) {
  const GE3D::Matrix m(2, 3, {1, 2, 3, 4, 5, 6});
  // Values are stored row by row with three columns, so (1, 0) is the fourth value.
  EXPECT_EQ(m.GetEntry(1, 0), 4);
  EXPECT_EQ(m.GetEntry(0, 2), 3);
  CString expected;
  expected.Format(L"Matrix[%d] start\n", GE3D::GetDebugId(&m));
  expected += L"    [0][0]=1.000000\n    [0][1]=2.000000\n    [0][2]=3.000000\n";
  expected += L"    [1][0]=4.000000\n    [1][1]=5.000000\n    [1][2]=6.000000\n";
  EXPECT_EQ(Narrow(m.Debug()), Narrow(expected));
  std::unique_ptr<PSET::PropertySet> set(m.GetPset());
  ASSERT_EQ(set->GetProperties().size(), 6u);
  EXPECT_EQ(Narrow(set->GetProperties()[4]->m_name), "[1][1]");
  std::unique_ptr<GE3D::Matrix> copy(m.Copy());
  EXPECT_EQ(copy->m_iRow, 2u);
  EXPECT_EQ(copy->GetEntry(1, 2), 6);
}

class MatrixOutside : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MatrixOutside, EntryFails) {
  const GE3D::Matrix m(2, 3, {1, 2, 3, 4, 5, 6});
  // The text of the failed condition is compared, so rewording the assertion breaks this test.
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { m.GetEntry(GetParam().first, GetParam().second); }),
            "!(iRow < 0 || iCol < 0 || iRow >= m_iRow || iCol >= m_iCol)");
}

// Each pair breaks one bound only; 2 and 3 are the first row and column past the end.
INSTANTIATE_TEST_SUITE_P(Values, MatrixOutside,
                         ::testing::Values(std::pair{-1, 0}, std::pair{0, -1}, std::pair{2, 0}, std::pair{0, 3}));

TEST(Matrix, CountMustMatchTheValues) {
  EXPECT_EQ(GE3DTEST::AssertExpression([] { GE3D::Matrix m(2, 2, {1, 2, 3, 4, 5}); }), "values.size() == iRow * iCol");
  // The product 2^64 wraps to 0 in 64 bits and would match the empty list, so the division has to
  // catch it: 2^32 <= 0 is false. The case above passes the division, as 2 <= 5 / 2 = 2, and fails
  // on the product.
  EXPECT_EQ(GE3DTEST::AssertExpression([] { GE3D::Matrix m(1ull << 32, 1ull << 32, {}); }),
            "iCol == 0 || iRow <= values.size() / iCol");
}

}  // namespace
