// The self-test drivers of the STEP layer on a copy of the self-test data folder, their failures, and the
// comparison routines their checks share.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeTestMain.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcodeTestSub.h"
#include "LibUnitTest/PrivateBus.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "LibUnitTest/UtilUnitTest.h"
#include "SelfTestFolder.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace STPIFTEST;
using namespace STPIFDOCTEST;

const char* const kIfc4Out = "/IFC/TestData/STPHelper_Write_IFC4Test.ifc";
const char* const kIfc2x3Out = "/IFC/TestData/STPHelper_Write_IFC3Test.ifc";
const char* const kAp214Out = "/STP/UnitTestOut.stp";

using SelfTestDrivers = SelfTestFolder;

// Each driver returns on a fresh copy and writes a file that opens again: the model it read or made, plus what
// the sub-tests added; the AP214 one was validated on its way out and still holds its one product.
TEST_F(SelfTestDrivers, EachRunsOnAFreshCopyAndWritesAFileThatOpensAgain) {
  const struct {
    const char* name;
    void (*driver)();
    const char* output;
    int schema;
  } cases[] = {{"IFC4Test", &STPIF::IFC4Test, kIfc4Out, STPIF::kSchemaIFC4},
               {"IFC2x3Test", &STPIF::IFC2x3Test, kIfc2x3Out, STPIF::kSchemaIFC2X3},
               {"AP214Test", &STPIF::AP214Test, kAp214Out, STPIF::kSchemaAP214}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder copy;
    fs::copy(KESTREL_UNITTEST_DATA_DIR, copy.Path(), fs::copy_options::recursive);
    m_env.Set("KESTREL_UNITTEST_ROOT", copy.Path().c_str());
    ASSERT_NO_THROW(c.driver());
    const fs::path written = copy.Path() / ("Projects/Data" + std::string(c.output));
    ASSERT_TRUE(fs::exists(written));
    const auto document = Reopen(written);
    EXPECT_EQ(c.schema, document->GetSchema());
    if (c.schema == STPIF::kSchemaAP214) {
      EXPECT_EQ(1u, Count(*document, L"PRODUCT"));
    } else {
      EXPECT_GE(Count(*document, L"IfcCircle"), 1u) << "the instances the sub-tests made are written";
      EXPECT_EQ(c.schema == STPIF::kSchemaIFC2X3 ? 1u : 0u, Count(*document, L"IfcColumn"));
    }
  }
}

// The self-test command's order: every driver writes its file, and the samples stay as they were.
TEST_F(SelfTestDrivers, RunInTheCommandsOrder) {
  const std::string column = ReadBytes(Data("/IFC/TestData/column.ifc"));
  const std::string sphere = ReadBytes(Data("/STP/StepTestData_Sphere.stp"));
  STPIF::IFC4Test();
  STPIF::IFC2x3Test();
  STPIF::AP214Test();
  for (const char* output : {kIfc4Out, kIfc2x3Out, kAp214Out}) EXPECT_TRUE(fs::exists(Data(output))) << output;
  EXPECT_EQ(column, ReadBytes(Data("/IFC/TestData/column.ifc")));
  EXPECT_EQ(sphere, ReadBytes(Data("/STP/StepTestData_Sphere.stp")));
}

// Reading reports to the configuration's progress sink.
TEST_F(SelfTestDrivers, ReadingReportsToTheConfiguredProgressSink) {
  RecordingProgress progress;
  LIBUNITTEST::GetUnitTestConfig().m_pProgressBar = &progress;
  STPIF::IFC2x3Test();
  LIBUNITTEST::GetUnitTestConfig().m_pProgressBar = nullptr;
  EXPECT_FALSE(progress.m_events.empty());
}

// Without the IFC2X3 sample the IFC4 driver still writes its file, and the IFC2X3 driver ends with the STEP
// layer's own error and writes nothing.
TEST_F(SelfTestDrivers, WithoutTheIfc2x3SampleOnlyItsDriverFails) {
  const fs::path column = Data("/IFC/TestData/column.ifc");
  fs::remove(column);
  STPIF::IFC4Test();
  EXPECT_TRUE(fs::exists(Data(kIfc4Out)));
  try {
    STPIF::IFC2x3Test();
    ADD_FAILURE() << "IFC2x3Test returned without its sample";
  } catch (const CString& text) {
    EXPECT_EQ(L"There is no file or folder such as '1" + ToCString(column) + L"'.", text);
  }
  EXPECT_FALSE(fs::exists(Data(kIfc2x3Out)));
}

// Running a driver again replaces its output: a stale file becomes the new model, not the old one plus more.
TEST_F(SelfTestDrivers, RunningTwiceReplacesTheOutputs) {
  STPIF::IFC4Test();
  STPIF::AP214Test();
  const std::size_t circles = Count(*Reopen(Data(kIfc4Out)), L"IfcCircle");
  std::ofstream(Data(kIfc4Out), std::ios::binary | std::ios::trunc) << "stale";
  std::ofstream(Data(kAp214Out), std::ios::binary | std::ios::trunc) << "stale";
  STPIF::IFC4Test();
  STPIF::AP214Test();
  EXPECT_EQ(circles, Count(*Reopen(Data(kIfc4Out)), L"IfcCircle"));
  EXPECT_EQ(1u, Count(*Reopen(Data(kAp214Out)), L"PRODUCT"));
}

// The AP214 sample with its product lines replaced.
std::string Ap214File(const std::string& products) {
  return ExchangeFile(
      "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }",
      "#1=APPLICATION_CONTEXT('automotive design');\n#2=PRODUCT_CONTEXT('',#1,'mechanical');\n" + products);
}

const char* const kProductA = "#10=PRODUCT('A','A','',(#2));\n";
const char* const kProductB = "#11=PRODUCT('B','B','',(#2));\n";

// The AP214 driver counts the live products: none or two fail its check, which throws the assertion text with
// the expression alone (the place only for developers) and leaves no output.
TEST_F(SelfTestDrivers, Ap214CountsExactlyOneLiveProduct) {
  const struct {
    const char* name;
    std::string file;
    bool deleteB;  // the second product marked deleted after the read
    bool passes;
  } cases[] = {{"one", Ap214File(kProductA), false, true},
               {"none", Ap214File(""), false, false},
               {"two", Ap214File(std::string(kProductA) + kProductB), false, false},
               {"two, one deleted", Ap214File(std::string(kProductA) + kProductB), true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Data(kAp214Out));
    const fs::path path = m_root.Write("products.stp", c.file);
    STPIF::STPHelper document(STPIF::kSchemaAP214, nullptr, nullptr, nullptr);
    document.Read(ToCString(path));
    if (c.deleteB) document.FindInstanceById(11)->Delete();
    {
      LIBUNITTEST::EnvironmentScope noDevTest;
      noDevTest.Set("DEVTEST", nullptr);
      try {
        STPIF::AP214Test(document);
        EXPECT_TRUE(c.passes);
        EXPECT_EQ(1u, Count(*Reopen(Data(kAp214Out)), L"PRODUCT"));
      } catch (const EXCEPTION::ExceptionAssert& e) {
        EXPECT_FALSE(c.passes);
        EXPECT_EQ(CString(L"Assertion Error:\r\nExpression=[PRODUCTS.size() == 1]\r\nMessage=[]"), e.m_msg.Str());
        EXPECT_FALSE(fs::exists(Data(kAp214Out)));
      }
    }
    if (c.passes) continue;
    const AssertFailure failure = CaptureAssert([&] { STPIF::AP214Test(document); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(L"PRODUCTS.size() == 1", failure.expression);
    EXPECT_EQ(L"", failure.message);
    EXPECT_EQ(L"AP214Test()", failure.function);
    EXPECT_EQ(L"LibStepcodeTestMain.cpp", failure.file);
  }
}

// ---- the comparison routines

struct SameStrCase {
  const wchar_t* a;
  const wchar_t* b;
  bool ignoreCase;
  bool same;
};

TEST(SameStr, ComparesExactlyOrIgnoringLetterCase) {
  const SameStrCase cases[] = {{L"IfcBoolean", L"IFCBOOLEAN", true, true},
                               {L"IfcBoolean", L"IFCBOOLEAN", false, false},
                               {L"ABC", L"ABC", false, true},
                               {L"ABC", L"abc", false, false},
                               {L"straße", L"STRASSE", true, false},
                               {L"Ifc", L"Ifd", true, false},
                               {L"", L"", false, true},
                               {L"A", L"A ", true, false}};
  for (const SameStrCase& c : cases) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(std::wstring_view(c.a)) + " / " + PLATFORM::WideToUtf8(std::wstring_view(c.b)));
    if (c.same) {
      EXPECT_TRUE(STPIF::_SameStr(c.a, c.b, c.ignoreCase));
      continue;
    }
    const AssertFailure failure = CaptureAssert([&] { STPIF::_SameStr(c.a, c.b, c.ignoreCase); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(L"b", failure.expression);
    EXPECT_EQ(L"", failure.message);
    EXPECT_EQ(L"_SameStr()", failure.function);
  }
}

TEST(Same1d, PassesOnlyWithinTheToleranceAndLeavesTheTolerancesAsTheyWere) {
  const struct {
    double a;
    double b;
    double tol;
    bool same;
  } cases[] = {{1.123, 1.123, 1e-9, true},     {1.123 + 5e-10, 1.123, 1e-9, true}, {0.5, 0.25, 0.25, false},
               {1.0, 1.0 + 1e-6, 1e-9, false}, {-2.0, -2.0 + 1e-10, 1e-9, true},   {std::nan(""), 0.0, 1e-9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    const GTOL before = GTOL::kDefault;
    const AssertFailure failure = CaptureAssert([&] { LIBUNITTEST::_Same1d(c.a, c.b, c.tol); });
    EXPECT_EQ(!c.same, failure.thrown);
    if (failure.thrown) {
      EXPECT_EQ(L"c", failure.expression);
      EXPECT_EQ(L"", failure.message);
      EXPECT_EQ(L"_Same1d()", failure.function);
    }
    EXPECT_EQ(before.GetPtTol(), GTOL::kDefault.GetPtTol());
    EXPECT_EQ(before.GetSclTol(), GTOL::kDefault.GetSclTol());
  }
}

TEST(Same1d, ComparesIntegersAndBooleansAsNumbers) {
  const double tol = GTOL::kDefault.GetSclTol();
  EXPECT_NO_THROW(LIBUNITTEST::_Same1d(true, true, tol));
  EXPECT_NO_THROW(LIBUNITTEST::_Same1d(7, 7, tol));
  EXPECT_NO_THROW(LIBUNITTEST::_Same1d(3.0, 3, tol));
  EXPECT_TRUE(CaptureAssert([&] { LIBUNITTEST::_Same1d(false, true, tol); }).thrown);
  EXPECT_TRUE(CaptureAssert([&] { LIBUNITTEST::_Same1d(3, 4, tol); }).thrown);
}

TEST(Same1d, ADifferenceEqualToTheToleranceFails) {
  // 0.75 - 0.5 is exactly 0.25 in binary.
  EXPECT_TRUE(CaptureAssert([] { LIBUNITTEST::_Same1d(0.75, 0.5, 0.25); }).thrown);
  EXPECT_FALSE(CaptureAssert([] { LIBUNITTEST::_Same1d(0.75, 0.5, 0.25000001); }).thrown);
}

TEST(Same1d, ANonPositiveToleranceFailsItsSettingAndChangesNothing) {
  for (const double tol : {0.0, -1e-9}) {
    const GTOL before = GTOL::kDefault;
    const AssertFailure failure = CaptureAssert([&] { LIBUNITTEST::_Same1d(1.0, 1.0, tol); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(L"tol > 0", failure.expression);
    EXPECT_EQ(before.GetSclTol(), GTOL::kDefault.GetSclTol());
    EXPECT_EQ(before.GetPtTol(), GTOL::kDefault.GetPtTol());
  }
}

// The self-tests pass the scale tolerance in force by reference; the comparison reads it and leaves it.
TEST(Same1d, TakesTheToleranceInForceByReference) {
  const GTOL::ScopedTol keep;
  GTOL::SetSclTol(1e-3);
  EXPECT_NO_THROW(LIBUNITTEST::_Same1d(1.0, 1.0005, GTOL::kDefault.m_sclTol));
  EXPECT_TRUE(CaptureAssert([] { LIBUNITTEST::_Same1d(1.0, 1.002, GTOL::kDefault.m_sclTol); }).thrown);
  EXPECT_EQ(1e-3, GTOL::kDefault.GetSclTol());
}

}  // namespace
