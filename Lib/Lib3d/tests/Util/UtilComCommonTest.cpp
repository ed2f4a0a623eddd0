// Conversions between automation VARIANTs and texts, switches, points and matrices.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibGlobal/VariantConv.h"

namespace {

using namespace GLOBAL;

TEST(VariantConv, TextRoundTrip) {
  const VARIANT v = ConvStrToVariant(L"壁 Wall");
  EXPECT_EQ(VT_BSTR, v.vt);
  EXPECT_EQ(CString(L"壁 Wall"), ConvAsStr(v));
  VARIANT n;
  n.vt = VT_I4;
  try {
    ConvAsStr(n);
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input variant parameter is not of string type."), e.m_msg);
  }
}

TEST(VariantConv, RealsRoundTripWithLowerBoundZero) {
  const VARIANT v = ConvRealsToVariant({1.5, -2, 3});
  ASSERT_EQ(VT_ARRAY | VT_R8, v.vt);
  LONG lower = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  EXPECT_EQ(0, lower);
  const GE3D::Point3d p = ConvAsPoint3d(v);
  EXPECT_EQ(-2.0, p.y);
  EXPECT_THROW(ConvAsPoint2d(v), GE3D::Exception);
}

TEST(VariantConv, ArrayByReferenceWithOtherBounds) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 5, 2);
  for (LONG i = 5; i <= 6; ++i) {
    const double x = i * 10.0;
    SafeArrayPutElement(array, &i, &x);
  }
  VARIANT ref;
  ref.vt = VT_ARRAY | VT_R8 | VT_BYREF;
  ref.pparray = &array;
  const GE3D::Point2d p = ConvAsPoint2d(ref);
  EXPECT_EQ(50.0, p.x);
  EXPECT_EQ(60.0, p.y);
  SafeArrayDestroy(array);
}

TEST(VariantConv, MatricesRowByRow) {
  std::vector<double> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(6.0, ConvAsMatrix2d(ConvRealsToVariant(nine)).entry[1][2]);
  std::vector<double> sixteen(16);
  for (size_t i = 0; i < 16; ++i) sixteen[i] = static_cast<double>(i);
  EXPECT_EQ(7.0, ConvAsMatrix3d(ConvRealsToVariant(sixteen)).entry[1][3]);
  try {
    ConvAsMatrix3d(ConvRealsToVariant(nine));
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input value cannot be converted to a three dimensional matrix type."), e.m_msg);
  }
}

TEST(VariantConv, ArraysOfOtherTypesAreNotPoints) {
  VARIANT v;
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  EXPECT_THROW(ConvAsPoint2d(v), GE3D::Exception);
  const SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
  VARIANT two;
  two.vt = VT_ARRAY | VT_R8;
  two.parray = SafeArrayCreate(VT_R8, 2, bounds);
  EXPECT_THROW(ConvAsPoint2d(two), GE3D::Exception);
}

struct BoolCase {
  VARTYPE vt;
  long long number;
  const wchar_t* text;
  bool expected;
};
class VariantBool : public ::testing::TestWithParam<BoolCase> {};
TEST_P(VariantBool, Converts) {
  const BoolCase& c = GetParam();
  VARIANT v;
  if (c.vt == VT_BSTR) {
    v = ConvStrToVariant(c.text);
  } else {
    v.vt = c.vt;
    if (c.vt == VT_I2) v.iVal = static_cast<SHORT>(c.number);
    if (c.vt == VT_I4) v.lVal = static_cast<LONG>(c.number);
    if (c.vt == VT_BOOL) v.boolVal = static_cast<VARIANT_BOOL>(c.number);
  }
  EXPECT_EQ(c.expected, ConvAsBool(v)) << c.vt << " " << c.number;
}
INSTANTIATE_TEST_SUITE_P(Cases, VariantBool,
                         ::testing::Values(BoolCase{VT_I2, 0, nullptr, false}, BoolCase{VT_I2, -5, nullptr, true},
                                           BoolCase{VT_I4, 2, nullptr, true}, BoolCase{VT_BOOL, -1, nullptr, true},
                                           BoolCase{VT_BOOL, 1, nullptr, false}, BoolCase{VT_BSTR, 0, L"TRUE", true},
                                           BoolCase{VT_BSTR, 0, L"yEs", true}, BoolCase{VT_BSTR, 0, L"No", false},
                                           BoolCase{VT_BSTR, 0, L"false", false}));

TEST(VariantConv, BoolRefusals) {
  VARIANT r;
  r.vt = VT_R8;
  try {
    ConvAsBool(r);
    FAIL();
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"The input variant parameter is not of bool type."), e.m_msg);
  }
}

}  // namespace
