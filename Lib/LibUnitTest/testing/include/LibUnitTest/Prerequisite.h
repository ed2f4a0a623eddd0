// Tests whose prerequisite (a display, a program, a package, a shared data file) may be missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace LIBUNITTEST {

// True when the tests run in continuous integration (CI=true), where every prerequisite must be installed.
inline bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// The folder of the shared models and schemas: KESTREL_SHARED_DATA when it is set, else the folder configured at
// build time (pass the executable's KESTREL_SHARED_DATA_DIR).
inline std::filesystem::path SharedDataFolder(const char* configured) {
  const char* env = std::getenv("KESTREL_SHARED_DATA");
  return std::filesystem::path(env != nullptr && *env != '\0' ? env : configured);
}

}  // namespace LIBUNITTEST

// Ends the test when `condition` is false: a skip naming `what` on a developer's machine, a failure naming it
// under CI, where scripts/setup installs everything the tests need. `what` is streamed, so it may be built with <<.
#define KESTREL_REQUIRE(condition, what)                \
  if (!(condition)) {                                   \
    if (::LIBUNITTEST::InContinuousIntegration()) {     \
      GTEST_FAIL() << "missing prerequisite: " << what; \
    } else {                                            \
      GTEST_SKIP() << "missing prerequisite: " << what; \
    }                                                   \
  }
