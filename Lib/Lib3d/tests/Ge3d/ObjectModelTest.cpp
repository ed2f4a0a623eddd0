// The root classes: type codes, clones, indentation and the names of property sets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Matrix.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Point4d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector4d.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"

namespace {

using GE3DTEST::Narrow;

// The archive bytes of an object: equal bytes mean equal fields.
std::vector<std::uint8_t> Bytes(GE3D::Object& object) {
  // The object goes through its own Serialize into a fresh archive, so fields that a class does
  // not store are not compared. Serialize is not const, which is why the parameter is a plain
  // reference.
  CArchive ar;
  object.Serialize(ar);
  return ar.GetBytes();
}

// One row of the table. It holds a factory and not an object, so each test builds its own instance
// and owns the raw pointer that make returns.
struct CodeCase {
  const char* name;
  std::function<GE3D::Object*()> make;
  std::int32_t code;
  // gtest finds this by argument lookup and prints the name on failure; without it the parameter
  // would come out as raw bytes.
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

class TypeCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TypeCodes, EachClassAnswersItsCode) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  EXPECT_EQ(object->GetType(), GetParam().code) << GetParam().name;
}

// Copy hands a new object to the caller. The dynamic type is compared besides the code, because a
// class that inherits its parent's Copy would come back as the parent.
TEST_P(TypeCodes, CopyHasSameClassCodeAndFields) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  std::unique_ptr<GE3D::Object> copy(object->Copy());
  ASSERT_NE(copy.get(), object.get());
  EXPECT_EQ(copy->GetType(), GetParam().code) << GetParam().name;
  EXPECT_EQ(typeid(*copy), typeid(*object)) << GetParam().name;
  // Factories with distinct values, such as 1, 2, 3, make a dropped or swapped field show up as
  // different bytes.
  EXPECT_EQ(Bytes(*copy), Bytes(*object)) << GetParam().name;
}

// GetPset returns a tree the caller must delete. Its root carries no data and no parent, and each
// direct child points back to that root.
TEST_P(TypeCodes, PropertySetIsRootedAndNotNull) {
  std::unique_ptr<GE3D::Object> object(GetParam().make());
  std::unique_ptr<PSET::PropertySet> set(object->GetPset());
  EXPECT_FALSE(set->IsNull()) << GetParam().name;
  EXPECT_EQ(set->m_pData, nullptr);
  EXPECT_EQ(set->m_pParent, nullptr);
  for (PSET::Property* child : set->GetProperties()) EXPECT_EQ(child->m_pParent, set.get()) << GetParam().name;
}

// A new class needs a row here to get all three tests. The last argument turns the row's name into
// the test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Values, TypeCodes,
    ::testing::Values(CodeCase{"StepData", [] { return new GE3D::StepData(2.5); }, -3},
                      CodeCase{"Matrix",
                               [] {
                                 return new GE3D::Matrix(2, 2, {1, 2, 3, 4});
                               },
                               1},
                      CodeCase{"Matrix2d", [] { return new GE3D::Matrix2d(GE3D::Matrix2d().setToRotation(0.3)); }, 2},
                      CodeCase{"Matrix3d",
                               [] {
                                 return new GE3D::Matrix3d(GE3D::Matrix3d().setOrigin({1, 2, 3}));
                               },
                               3},
                      CodeCase{"LocalPlacement2d", [] { return new GE3D::LocalPlacement2d(); }, 4},
                      CodeCase{"LocalPlacement3d", [] { return new GE3D::LocalPlacement3d(); }, 5},
                      CodeCase{"Vector2d", [] { return new GE3D::Vector2d(1, 2); }, 6},
                      CodeCase{"Vector3d", [] { return new GE3D::Vector3d(1, 2, 3); }, 7},
                      CodeCase{"Vector4d", [] { return new GE3D::Vector4d(1, 2, 3, 4); }, 8},
                      CodeCase{"UnitVector2d", [] { return new GE3D::UnitVector2d(3, 4); }, 9},
                      CodeCase{"UnitVector3d", [] { return new GE3D::UnitVector3d(3, 0, 4); }, 10},
                      CodeCase{"Point2d", [] { return new GE3D::Point2d(1, 2); }, 11},
                      CodeCase{"Point3d", [] { return new GE3D::Point3d(1, 2, 3); }, 12},
                      CodeCase{"Point4d", [] { return new GE3D::Point4d(1, 2, 3, 4); }, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// The checked codes are spread over the table up to 50. If a constant takes its value from its
// position, inserting one in the middle moves those behind it: a new entry before TypeTetra2d
// would turn its 21 into 22 and fail here.
TEST(ObjectModel, CodesOfTheTableNeverMove) {
  // Archives name their classes by these numbers.
  EXPECT_EQ(GE3D::TypeParamDomainUV, 0);
  EXPECT_EQ(GE3D::TypeTetra2d, 21);
  EXPECT_EQ(GE3D::TypeCompositeCurve2d, 32);
  EXPECT_EQ(GE3D::TypeBoundingSphere, 41);
  EXPECT_EQ(GE3D::TypePlanerCurve3d, 43);
  EXPECT_EQ(GE3D::TypeRevolveSurface, 50);
}

// Level 0 must give an empty string and not one step, since top-level dump lines start at the
// margin. Level 2 gives eight blanks.
TEST(ObjectModel, IndentIsFourBlanksPerLevel) {
  EXPECT_EQ(GE3D::GetIndentStr(0), CString(L""));
  EXPECT_EQ(GE3D::GetIndentStr(1), CString(L"    "));
  EXPECT_EQ(GE3D::GetIndentStr(2), CString(L"        "));
}

// The name is spelled as a pointer to const, with the namespace and with "const" behind the class.
// The strings are compared letter for letter, so another spelling of the same type fails.
TEST(ObjectModel, PropertySetNameIsTheReadablePointerTypeName) {
  EXPECT_EQ(Narrow(GE3D::GetPsetName<GE3D::Point3d>()), "GE3D::Point3d const*");
  EXPECT_EQ(Narrow(GE3D::GetPsetName<GE3D::Matrix3d>()), "GE3D::Matrix3d const*");
  // The matrix is a temporary that dies at the end of this statement, while the set lives on. Only
  // the set's own name is read afterwards.
  std::unique_ptr<PSET::PropertySet> set(GE3D::Matrix3d().GetPset());
  EXPECT_EQ(set->m_name, GE3D::GetPsetName<GE3D::Matrix3d>());
}

// Both points have the same coordinates, so the dumps can differ only by a number that belongs to
// the object. Calling Debug twice on one object must repeat that number, so it cannot be drawn
// anew by each call.
TEST(ObjectModel, DebugNumbersTellObjectsApart) {
  const GE3D::Point3d a;
  const GE3D::Point3d b;
  EXPECT_NE(a.Debug(), b.Debug());
  EXPECT_EQ(a.Debug(), a.Debug());
}

}  // namespace
