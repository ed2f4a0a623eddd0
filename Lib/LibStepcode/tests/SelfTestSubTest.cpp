// The sub-tests of the STEP layer's self-tests on documents of both IFC schemas: each alone on a new document, and
// all in their order on a new document and on the IFC2X3 sample.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeTestMain.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcodeTestSub.h"
#include "SelfTestFolder.h"
#include "TestSupport.h"

namespace {

using namespace STPIFDOCTEST;

struct SubTestCase {
  const char* name;
  void (*run)(STPIF::STPHelper*);
};

// In TestAllSub's order.
const SubTestCase kSubTests[] = {{"EntityTest", &STPIF::EntityTest},
                                 {"HelperTestSub", &STPIF::HelperTestSub},
                                 {"InstTestSub", &STPIF::InstTestSub},
                                 {"AttrIntTestSub", &STPIF::AttrIntTestSub},
                                 {"AttrLogicalTestSub", &STPIF::AttrLogicalTestSub},
                                 {"AttrBoolTestSub", &STPIF::AttrBoolTestSub},
                                 {"AttrRealTestSub", &STPIF::AttrRealTestSub},
                                 {"AttrStrTestSub", &STPIF::AttrStrTestSub},
                                 {"AttrEnumTestSub", &STPIF::AttrEnumTestSub},
                                 {"AttrInstTestSub", &STPIF::AttrInstTestSub},
                                 {"AttrSelectTestSub", &STPIF::AttrSelectTestSub},
                                 {"AttrAggrTestSub", &STPIF::AttrAggrTestSub},
                                 {"AttrAggrWriteTestSub", &STPIF::AttrAggrWriteTestSub}};

std::string Describe(const EXCEPTION::ExceptionA& e) { return PLATFORM::WideToUtf8(e.m_msg.View()); }

// On a fresh copy of the self-test data folder: the aggregate write test writes its file there.
class SelfTestSub : public SelfTestFolder, public ::testing::WithParamInterface<int> {
 protected:
  std::unique_ptr<STPIF::STPHelper> NewDocument() const {
    return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::CreateNew(GetParam(), nullptr, nullptr, nullptr));
  }
};

// Each sub-test passes alone on a new document and only adds to it: what was there stays, live.
TEST_P(SelfTestSub, EachPassesAloneOnANewDocument) {
  for (const SubTestCase& c : kSubTests) {
    SCOPED_TRACE(c.name);
    const auto document = NewDocument();
    const std::size_t before = document->GetDataInstMgr()->GetInstances().size();
    try {
      c.run(document.get());
    } catch (const EXCEPTION::ExceptionA& e) {
      ADD_FAILURE() << Describe(e);
    }
    const auto& instances = document->GetDataInstMgr()->GetInstances();
    EXPECT_GE(instances.size(), before);
    for (const auto& pair : instances) EXPECT_FALSE(pair.second->IsDeleted());
  }
}

TEST_P(SelfTestSub, AllPassInTheirOrderOnANewDocument) {
  const auto document = NewDocument();
  try {
    STPIF::TestAllSub(document.get());
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << Describe(e);
  }
}

// The sequence twice on one document: the sub-tests make their own instances and do not trip over those of an
// earlier run.
TEST_P(SelfTestSub, RunTwiceOnOneDocument) {
  const auto document = NewDocument();
  try {
    STPIF::TestAllSub(document.get());
    STPIF::TestAllSub(document.get());
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << Describe(e);
  }
}

// The file the aggregate write test leaves, read by a document of its own: the person with the non-ASCII family
// name and the three middle names in their order, non-ASCII one included.
TEST_P(SelfTestSub, TheAggregateWriteFileReopensWithTheNames) {
  const auto document = NewDocument();
  try {
    STPIF::TestAllSub(document.get());
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << Describe(e);
  }
  const fs::path written =
      Data(GetParam() == STPIF::kSchemaIFC2X3 ? "/IFC/TestData/STPHelper_Write_IFC2x3_AttrAggrTestSub_column.ifc"
                                              : "/IFC/TestData/STPHelper_Write_IFC4_AttrAggrTestSub_column.ifc");
  ASSERT_TRUE(fs::exists(written));
  const std::unique_ptr<STPIF::STPHelper> reopened = Reopen(written);
  EXPECT_EQ(GetParam(), reopened->GetSchema());
  std::vector<std::vector<CString>> middleNames;
  for (STPIF::Instance* person : reopened->GetDataInstMgr()->FindInstances(L"IfcPerson", true))
    if (person->GetStr(L"FamilyName") == L"見本")
      middleNames.push_back(person->GetAttrAggr(L"MiddleNames")->GetValuesAsStr());
  const std::vector<std::vector<CString>> expected = {{L"aaa", L"bbb", L"試験"}};
  EXPECT_EQ(expected, middleNames);
}

INSTANTIATE_TEST_SUITE_P(Schemas, SelfTestSub, ::testing::Values(STPIF::kSchemaIFC2X3, STPIF::kSchemaIFC4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == STPIF::kSchemaIFC2X3 ? "IFC2X3" : "IFC4");
                         });

// On the IFC2X3 sample that the driver opens, the loaded model stays as it was beside what the sequence adds.
using SelfTestSubOnTheSample = SelfTestFolder;
TEST_F(SelfTestSubOnTheSample, AllPassAndTheLoadedModelStays) {
  const std::unique_ptr<STPIF::STPHelper> document(
      STPIF::STPHelper::Open(CString(std::string(KESTREL_UNITTEST_DATA_DIR) + "/Projects/Data/IFC/TestData/column.ifc"),
                             nullptr, nullptr, nullptr));
  ASSERT_EQ(STPIF::kSchemaIFC2X3, document->GetSchema());
  const std::size_t loaded = document->GetDataInstMgr()->GetInstances().size();
  try {
    STPIF::TestAllSub(document.get());
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << Describe(e);
  }
  const auto& instances = document->GetDataInstMgr()->GetInstances();
  EXPECT_GT(instances.size(), loaded);
  EXPECT_EQ(1u, document->GetDataInstMgr()->FindInstances(L"IfcColumn", false).size());
  // The instance test renames the file's own first person, not one it made.
  const std::vector<STPIF::Instance*> persons = document->GetDataInstMgr()->FindInstances(L"IfcPerson", true);
  ASSERT_FALSE(persons.empty());
  EXPECT_EQ(L"Testname", persons.front()->GetStr(L"FamilyName"));
  EXPECT_EQ(1, persons.front()->GetId());
}

// On a document whose schema has no IfcColumn the entity test fails its first check instead of reading through
// a null entity.
TEST(SelfTestSubOnAnotherSchema, EntityTestFailsOnTheMissingEntity) {
  STPIF::STPHelper document(STPIF::kSchemaAP214, nullptr, nullptr, nullptr);
  document.Read(CString());
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([&] { STPIF::EntityTest(&document); });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(L"e", failure.expression);
  EXPECT_EQ(L"EntityTest()", failure.function);
}

}  // namespace
