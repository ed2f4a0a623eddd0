// Entity and attribute names across the schemas, the exact-entity test and the coordinate attribute of points
// and directions.
#include <gtest/gtest.h>

#include <memory>

#include "DocumentSupport.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;
using STPIF::STPHelper;

namespace {

// Checks name conversion, the entity test and the coordinate attribute name against three schemas.
// Schemas 1 and 2 get an empty document from CreateNew, while schema 3 is read from a small
// exchange file written into a temporary folder. The conversions take the schema from the document
// they are handed, so each test makes its document first and then puts its questions to a
// LibStepcodeCommon. Callers declare the folder before the document, so the document is destroyed
// first.
std::unique_ptr<STPHelper> Ap214Document(const TempFolder& folder) {
  const auto path = folder.Write("part.stp", ExchangeFile("AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }",
                                                          "#1=CARTESIAN_POINT('',(1.,2.,3.));\n"
                                                          "#2=DIRECTION('',(0.,0.,1.));\n"
                                                          "#3=VECTOR('',#2,1.);\n"));
  return std::unique_ptr<STPHelper>(STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
}

// The number scm picks the document: 3 opens the exchange file, any other value goes to CreateNew.
// The same input name is converted both ways, to className and to attrName.
struct NameCase {
  int scm;
  const wchar_t* name;
  const wchar_t* className;
  const wchar_t* attrName;
};

class NameConversion : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameConversion, FollowsTheSchema) {
  const NameCase& c = GetParam();
  TempFolder folder;
  std::unique_ptr<STPHelper> document =
      c.scm == 3 ? Ap214Document(folder) : std::unique_ptr<STPHelper>(STPHelper::CreateNew(c.scm, nullptr, nullptr, nullptr));
  const STPIF::LibStepcodeCommon common;
  // For schemas 1 and 2 underscores are dropped, letter case is kept, and only the class name
  // gains the prefix: axis2_placement_2d gives Ifcaxis2placement2d and axis2placement2d. Schema 3
  // returns both names untouched. An empty name is no error and gives the bare prefix Ifc.
  EXPECT_EQ(common.ConvClassName(document.get(), c.name), c.className);
  EXPECT_EQ(common.ConvAttrName(document.get(), c.name), c.attrName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameConversion,
    ::testing::Values(NameCase{2, L"LocalPlacement", L"IfcLocalPlacement", L"LocalPlacement"},
                      NameCase{1, L"LocalPlacement", L"IfcLocalPlacement", L"LocalPlacement"},
                      NameCase{3, L"LocalPlacement", L"LocalPlacement", L"LocalPlacement"},
                      NameCase{1, L"Ref_Direction", L"IfcRefDirection", L"RefDirection"},
                      NameCase{2, L"axis2_placement_2d", L"Ifcaxis2placement2d", L"axis2placement2d"},
                      NameCase{3, L"Direction_Ratios", L"Direction_Ratios", L"Direction_Ratios"},
                      NameCase{2, L"", L"Ifc", L""}));

TEST(IsEntity, ExactEntityInAnyCase) {
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  const STPIF::Instance* storey = document->CreateInstance(L"IfcBuildingStorey");
  const STPIF::LibStepcodeCommon common;
  EXPECT_TRUE(common.IsEntity(storey, L"ifcbuildingstorey"));
  // A supertype is no match here even though the storey derives from it; code that wants subtypes
  // included has to ask IsDerivedFrom.
  EXPECT_FALSE(common.IsEntity(storey, L"IfcSpatialStructureElement"));
  EXPECT_TRUE(storey->IsDerivedFrom(L"IfcSpatialStructureElement"));
  const AssertFailure failure = CaptureAssert([&] { common.IsEntity(nullptr, L"IfcWall"); });
  EXPECT_EQ(failure.expression, L"inst");
  EXPECT_EQ(failure.function, L"IsEntity()");
}

TEST(GetAttrNameForVector, IfcPointsAndDirections) {
  std::unique_ptr<STPHelper> document(STPHelper::CreateNew(1, nullptr, nullptr, nullptr));
  const STPIF::LibStepcodeCommon common;
  EXPECT_EQ(common.GetAttrNameForVector(document->CreateInstance(L"IfcCartesianPoint")), L"Coordinates");
  EXPECT_EQ(common.GetAttrNameForVector(document->CreateInstance(L"IfcDirection")), L"DirectionRatios");
  // A vector is neither a point nor a direction, so the lookup ends in its failing assertion
  // instead of returning an empty name.
  const STPIF::Instance* vector = document->CreateInstance(L"IfcVector");
  const AssertFailure failure = CaptureAssert([&] { common.GetAttrNameForVector(vector); });
  EXPECT_EQ(failure.expression, L"FALSE");
  EXPECT_EQ(failure.function, L"GetAttrNameForVector()");
}

TEST(GetAttrNameForVector, Ap214PointsAndDirections) {
  TempFolder folder;
  std::unique_ptr<STPHelper> document = Ap214Document(folder);
  const STPIF::LibStepcodeCommon common;
  EXPECT_EQ(common.GetAttrNameForVector(document->FindInstanceById(1)), L"Coordinates");
  // The underscore stays because schema 3 names are not converted.
  EXPECT_EQ(common.GetAttrNameForVector(document->FindInstanceById(2)), L"Direction_Ratios");
  EXPECT_THROW(common.GetAttrNameForVector(document->FindInstanceById(3)), EXCEPTION::ExceptionAssert);
}

}  // namespace
