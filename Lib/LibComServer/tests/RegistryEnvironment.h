// The registry of creatable classes is one of the process's global objects: a test program builds it, as the
// program's main does, for its whole run. Included by one source file of each test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Util/GlobalObjects.h"
#include "LibComServer/ComRegistry.h"

namespace LibComServer::Testing {

class RegistryEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    LibComServer::JoinGlobalObjects(m_list);
    m_scope = std::make_unique<UTIL::GlobalObjectsScope>(m_list);
  }
  void TearDown() override { m_scope.reset(); }

 private:
  UTIL::GlobalObjects m_list;
  std::unique_ptr<UTIL::GlobalObjectsScope> m_scope;
};

inline ::testing::Environment* const g_registryEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegistryEnvironment());

}  // namespace LibComServer::Testing
