// A fixture for the tests of the self-tests: a fresh copy of the self-test data folder as the self-tests' root.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "DocumentSupport.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/PrivateBus.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "TestSupport.h"

namespace STPIFDOCTEST {

namespace fs = std::filesystem;

// A copy of the self-test data folder of the source tree as the self-tests' root (KESTREL_UNITTEST_ROOT), with the
// process's self-test configuration built: the drivers write next to their inputs, and never into the source tree.
class SelfTestFolder : public ::testing::Test {
 protected:
  SelfTestFolder() {
    fs::copy(KESTREL_UNITTEST_DATA_DIR, m_root.Path(), fs::copy_options::recursive);
    m_env.Set("KESTREL_UNITTEST_ROOT", m_root.Path().c_str());
    LIBUNITTEST::JoinGlobalObjects(m_globals);
    m_scope.emplace(m_globals);
  }

  // A file below the data folder, by its path there ("/IFC/TestData/column.ifc").
  fs::path Data(const std::string& relative) const { return m_root.Path() / ("Projects/Data" + relative); }

  // The written file opened again with the STEP layer.
  static std::unique_ptr<STPIF::STPHelper> Reopen(const fs::path& path) {
    return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
  }

  static std::size_t Count(const STPIF::STPHelper& document, const wchar_t* entity) {
    return document.GetDataInstMgr()->FindInstances(entity, true).size();
  }

  TempFolder m_root;
  LIBUNITTEST::EnvironmentScope m_env;
  UTIL::GlobalObjects m_globals;
  std::optional<UTIL::GlobalObjectsScope> m_scope;
};

}  // namespace STPIFDOCTEST
