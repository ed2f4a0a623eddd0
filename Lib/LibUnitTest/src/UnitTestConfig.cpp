// The configuration of the built-in self-tests.
#include "LibUnitTest/UnitTestConfig.h"

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Environment.h"

namespace LIBUNITTEST {
namespace {

// Constant-initialised, so JoinGlobalObjects can run even during another file's static
// initialisation without meeting an unbuilt holder.
constinit UTIL::GlobalInstance<UnitTestConfig> g_config;

}  // namespace

UnitTestConfig::UnitTestConfig() : m_bDevTest(IsDevTest()), m_pProgressBar(nullptr) {}

CString UnitTestConfig::GetBuiltInRoot() {
  CString root = KESTREL_UNITTEST_ROOT;
  if (const auto value = PLATFORM::GetEnv(L"KESTREL_UNITTEST_ROOT"); value && !value->IsEmpty()) root = *value;
  // Separators are turned before the trim so that a trailing backslash goes too: "D:\src\" becomes
  // "D:/src/", then "D:/src".
  root.Replace(L'\\', L'/');
  root.TrimRight(L'/');
  return root;
}

CString UnitTestConfig::GetDataFolder() const {
  // Returned as it stands, without the built-in root's slash clean-up; otherwise the environment
  // is read afresh on each call.
  if (!m_dataFolder.IsEmpty()) return m_dataFolder;
  return GetBuiltInRoot() + L"/Projects/Data";
}

UnitTestConfig& GetUnitTestConfig() { return g_config.Get(); }

void JoinGlobalObjects(UTIL::GlobalObjects& list) {
  g_config.Join(list, UTIL::GlobalRow::kUnitTestConfig, "LIBUNITTEST::UnitTestConfig");
}

}  // namespace LIBUNITTEST
