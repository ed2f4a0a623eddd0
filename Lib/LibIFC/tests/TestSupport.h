// What the LibIFC tests share: models opened from the fixtures and the shared data, the definitions object
// with the library's system variables, and the expression of an assertion failure.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/LibraryResources.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/Prerequisite.h"

// Readable failure messages for the system's text type.
inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << PLATFORM::WideToUtf8(text.View()) << '"'; }

namespace LIBIFCTEST {

inline std::string Narrow(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(KESTREL_TEST_DATA_DIR) / name;
}

inline std::filesystem::path SharedData() {
  const char* env = std::getenv("KESTREL_SHARED_DATA");
  return std::filesystem::path(env != nullptr ? env : KESTREL_SHARED_DATA_DIR);
}

inline std::unique_ptr<STPIF::STPHelper> Open(const std::filesystem::path& path) {
  return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(CString(path.string()), nullptr, nullptr, nullptr));
}

inline std::unique_ptr<STPIF::STPHelper> OpenFixture(const std::string& name) { return Open(Fixture(name)); }

// The instance with that STEP id; fails the test when there is none.
inline STPIF::Instance* Id(const STPIF::STPHelper& model, std::int64_t id) {
  STPIF::Instance* instance = model.FindInstanceById(id);
  EXPECT_NE(instance, nullptr) << "#" << id;
  return instance;
}

// The expression of the assertion failure the call throws; "<none>" when it returns.
template <class Call>
std::string AssertExpression(Call&& call) {
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    const std::string text = Narrow(e.m_msg);
    const std::string label = "Expression=[";
    const std::size_t from = text.find(label);
    if (from == std::string::npos) return text;
    const std::size_t start = from + label.size();
    return text.substr(start, text.find("]\r\n", start) - start);
  }
  return "<none>";
}

// The text of the GE3D::Exception (or a class derived from it) the call throws; "<none>" when it returns.
template <class Call>
std::string ErrorText(Call&& call) {
  try {
    call();
  } catch (const GE3D::Exception& e) {
    return Narrow(e.m_msg);
  }
  return "<none>";
}

// XDG_CONFIG_HOME and XDG_STATE_HOME in a fresh folder of the test, and a started definitions object with the
// libraries' system variables at their defaults.
class Definitions {
 public:
  Definitions() {
    m_dir = std::filesystem::temp_directory_path() / ("kestrel-ifc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_config = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
    m_state = PLATFORM::GetEnv(L"XDG_STATE_HOME");
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", CString((m_dir / "config").string()));
    PLATFORM::SetEnv(L"XDG_STATE_HOME", CString((m_dir / "state").string()));
    UTIL::RegHelper::s_bClearAll = false;
    GLOBAL::RegisterLibraryResources();
    m_global = std::make_unique<GLOBAL::Global>();
    m_global->Initialize({});
  }
  ~Definitions() {
    m_global.reset();
    Restore(L"XDG_CONFIG_HOME", m_config);
    Restore(L"XDG_STATE_HOME", m_state);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  Definitions(const Definitions&) = delete;
  Definitions& operator=(const Definitions&) = delete;

 private:
  static void Restore(const wchar_t* name, const std::optional<CString>& value) {
    if (value) {
      PLATFORM::SetEnv(name, *value);
    } else {
      PLATFORM::UnsetEnv(name);
    }
  }

  std::filesystem::path m_dir;
  std::optional<CString> m_config;
  std::optional<CString> m_state;
  std::unique_ptr<GLOBAL::Global> m_global;
};

}  // namespace LIBIFCTEST
