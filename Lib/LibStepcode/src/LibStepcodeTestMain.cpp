// The built-in self-tests of the STEP layer: the three drivers, the sequence of sub-tests and the comparison of
// texts.
#include "LibStepcode/LibStepcodeTestMain.h"

#include <memory>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/UnitTestConfig.h"

namespace STPIF {

// Three drivers each obtain a document in their own way, run checks on it and write the result
// into the configured data folder. The two IFC drivers hand theirs to TestAllSub and save without
// validation; the AP214 driver passes its own to the overload taking a reference. The sub-tests
// share one document, so instances made by an earlier one are still there for those that follow.
void IFC2x3Test() {
  const LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
  const CString folder = config.GetDataFolder();
  const std::unique_ptr<STPHelper> pSTPHelper(
      STPHelper::Open(folder + L"/IFC/TestData/column.ifc", nullptr, nullptr, config.m_pProgressBar));
  TestAllSub(pSTPHelper.get());
  pSTPHelper->Write(folder + L"/IFC/TestData/STPHelper_Write_IFC3Test.ifc", false);
}

void IFC4Test() {
  const LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
  const CString folder = config.GetDataFolder();
  const auto pSTPHelper = std::make_unique<STPHelper>(kSchemaIFC4, nullptr, nullptr, config.m_pProgressBar);
  pSTPHelper->Read(CString());
  TestAllSub(pSTPHelper.get());
  pSTPHelper->Write(folder + L"/IFC/TestData/STPHelper_Write_IFC4Test.ifc", false);
}

void AP214Test() {
  const LIBUNITTEST::UnitTestConfig& config = LIBUNITTEST::GetUnitTestConfig();
  const auto pSTPHelper = std::make_unique<STPHelper>(kSchemaAP214, nullptr, nullptr, config.m_pProgressBar);
  pSTPHelper->Read(config.GetDataFolder() + L"/STP/StepTestData_Sphere.stp");
  AP214Test(*pSTPHelper);
}

void AP214Test(STPHelper& document) {
  const std::vector<Instance*> PRODUCTS = document.GetDataInstMgr()->FindInstances(L"PRODUCT", true);
  GE3D_ASSERT(PRODUCTS.size() == 1);
  const Instance* PRODUCT = PRODUCTS.front();
  GE3D_ASSERT(PRODUCT);
  // The only write of the self-tests that validates: the sample must be a model the validated save accepts.
  document.Write(LIBUNITTEST::GetUnitTestConfig().GetDataFolder() + L"/STP/UnitTestOut.stp", true);
}

// Takes IFC documents: HelperTestSub expects 653 entity types for IFC2X3 and 766 for any other
// schema.
void TestAllSub(STPHelper* pSTPHelper) {
  EntityTest(pSTPHelper);
  HelperTestSub(pSTPHelper);
  InstTestSub(pSTPHelper);
  AttrIntTestSub(pSTPHelper);
  AttrLogicalTestSub(pSTPHelper);
  AttrBoolTestSub(pSTPHelper);
  AttrRealTestSub(pSTPHelper);
  AttrStrTestSub(pSTPHelper);
  AttrEnumTestSub(pSTPHelper);
  AttrInstTestSub(pSTPHelper);
  AttrSelectTestSub(pSTPHelper);
  AttrAggrTestSub(pSTPHelper);
  AttrAggrWriteTestSub(pSTPHelper);
}

bool _SameStr(const CString& text, const CString& expected, bool ignoreCase) {
  // MakeUpper changes a string in place, so the comparison works on copies and the caller's texts
  // keep their case.
  CString x = text;
  CString y = expected;
  if (ignoreCase) {
    x.MakeUpper();
    y.MakeUpper();
  }
  const bool b = x == y;
  // A mismatch is reported here, so callers may ignore the result.
  GE3D_ASSERT(b);
  return b;
}

}  // namespace STPIF
