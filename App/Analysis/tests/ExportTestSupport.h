// Test support of the exports: fixture paths, file bytes, and a progress sink whose cancel flag the test sets.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"

namespace EXPORTTEST {

inline CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

inline std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

inline std::string ReadBytes(const CString& path) {
  std::ifstream in(PLATFORM::ToNativePath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sink that records the last position and message and whose cancel flag the test sets.
class RecordingSink : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override { m_pos = fraction; }
  void ProgressBarIF1_SetMessage(const CString& text) override { m_message = text; }
  bool ProgressBarIF1_IsFlagSet() override { return m_flag; }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }
  double m_pos = -1;
  CString m_message = L"never reset";
  bool m_flag = false;
};

}  // namespace EXPORTTEST
