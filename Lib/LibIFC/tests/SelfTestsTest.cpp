// The IFC library's self-tests on a fresh copy of the self-test data folder: the building query and the column's
// mesher test on their sample files, the same files broken on purpose, and the mesher's results independent of a second
// run and of the parallel flag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibIFC/LibIFCUnitTest.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/PrivateBus.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A copy of the source tree's self-test data folder as the self-tests' root (KESTREL_UNITTEST_ROOT), with the
// process's self-test configuration built.
class IfcSelfTests : public ::testing::Test {
 protected:
  IfcSelfTests() {
    m_root = fs::temp_directory_path() / ("kestrel-ifc-selftest-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::copy(KESTREL_UNITTEST_DATA_DIR, m_root, fs::copy_options::recursive);
    m_env.Set("KESTREL_UNITTEST_ROOT", m_root.c_str());
    m_env.Set("DEVTEST", "1");
    LIBUNITTEST::JoinGlobalObjects(m_globals);
    m_scope.emplace(m_globals);
  }
  ~IfcSelfTests() override { fs::remove_all(m_root); }

  fs::path Data(const std::string& relative) const { return m_root / ("Projects/Data" + relative); }

  fs::path m_root;
  LIBUNITTEST::EnvironmentScope m_env;
  UTIL::GlobalObjects m_globals;
  std::optional<UTIL::GlobalObjectsScope> m_scope;
  LIBIFCTEST::Definitions m_definitions;  // the mesher's settings at their defaults
};

// The text of the assertion the test fails with (with DEVTEST set it names the expression); empty when it passes.
std::wstring FailureOf(const std::function<void()>& test) {
  try {
    test();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return e.m_msg.Str();
  }
  return {};
}

TEST_F(IfcSelfTests, PassOnTheirSampleFilesInTheCommandsOrderAndAgain) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(L"", FailureOf(&LIBIFC::DoUnitTestGetBuildings));
    EXPECT_EQ(L"", FailureOf(&LIBIFC::UnitTest00_柱));
    EXPECT_EQ(L"", FailureOf(&LIBIFC::UnitTest00_ドア));
  }
}

// The sample files broken on purpose: each test fails at the check that meets the fault.
TEST_F(IfcSelfTests, FailAtTheCheckThatMeetsTheFault) {
  // The second storey of the second building loses its grid (its containment relation goes).
  {
    const fs::path path = Data("/IFC/TestData/UnitTestLIBIFCCommonGetBuildings.ifc");
    std::ifstream in(path);
    std::stringstream kept;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("#111=", 0) != 0) kept << line << "\n";
    in.close();
    std::ofstream(path) << kept.str();
    EXPECT_THAT(FailureOf(&LIBIFC::DoUnitTestGetBuildings),
                ::testing::HasSubstr(L"Expression=[buildings[1]->m_storeyProducts[1]->FindByType(_T(\"IfcGrid\"))]"));
  }
  // A missing mesher file: its open error reaches the logger, prefixed with the file name, and nothing is meshed.
  {
    const CString missing = LIBIFC::GetMesherTestDataPath(L"00_missing.ifc");
    LIBIFC::LoggerForUnitTest logger;
    LIBIFC::MesherIfcStepcodeTester tester(missing, nullptr, &logger);
    tester.Run();
    ASSERT_EQ(1u, logger.m_errorLogs.size());
    EXPECT_EQ(0, logger.m_errorLogs[0].Find(L"FileName[" + missing + L"], ErrorLog=["));
    EXPECT_TRUE(tester.m_stAddInstances.empty());
    fs::remove(Data("/IFC/MesherIfcStepcodeTestData/00_柱.ifc"));
    EXPECT_THAT(FailureOf(&LIBIFC::UnitTest00_柱),
                ::testing::HasSubstr(L"Expression=[logger.m_errorLogs.size() == 0]"));
  }
}

// The results of the column and the door do not depend on the parallel flag nor on an earlier run in the process.
TEST_F(IfcSelfTests, MesherResultsDoNotDependOnTheParallelFlag) {
  struct Figures {
    std::vector<std::int64_t> ids;
    std::vector<double> values;
  };
  const auto run = [](const wchar_t* file, bool parallel) {
    LIBIFC::LoggerForUnitTest logger;
    LIBIFC::MesherIfcStepcodeTester m(LIBIFC::GetMesherTestDataPath(file), nullptr, &logger, parallel);
    m.Run();
    Figures f;
    f.ids = {static_cast<std::int64_t>(logger.m_errorLogs.size()), static_cast<std::int64_t>(m.m_stAddSolids.size()),
             static_cast<std::int64_t>(m.m_stAddFacets.size()), static_cast<std::int64_t>(m.m_stAddLineSegs.size())};
    for (const auto& data : m.m_stAddInstances) {
      f.ids.push_back(data.IfcElement->GetId());
      f.ids.push_back(data.IfcShapeRepresentationItem->GetId());
      f.values.insert(f.values.end(), data.rgba, data.rgba + 4);
      for (const auto& row : data.mat3d.entry) f.values.insert(f.values.end(), row, row + 4);
    }
    return f;
  };
  // The door: the opening it fills is meshed (a solid, triangles and edges) but placed by no instance; the lining is
  // swept (edges), the leaf, the handles and the sill are faceted B-reps (no edges).
  const struct {
    const wchar_t* file;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {L"00_柱.ifc", {0, 1, 1, 1, 162, 137}},
      {L"00_ドア.ifc", {0, 6, 6, 2, 179, 245, 179, 327, 179, 377, 179, 427, 179, 477}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.file).Str());
    const Figures first = run(c.file, true);
    EXPECT_EQ(c.ids, first.ids);
    for (const bool parallel : {true, false}) {
      SCOPED_TRACE(parallel);
      const Figures again = run(c.file, parallel);
      EXPECT_EQ(first.ids, again.ids);
      EXPECT_EQ(first.values, again.values);
    }
  }
}

}  // namespace
