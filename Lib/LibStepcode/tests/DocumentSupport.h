// What the document tests share: a document for the undo manager, a listener and a progress sink that record
// their calls, and files written into a folder of the test's own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelperIF.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/ProgressBar.h"

namespace STPIFDOCTEST {

class FakeDoc : public UTIL::ModifiedFlagIF {
 public:
  void SetModifiedFlag(BOOL modified) override { m_modified = modified != FALSE; }
  bool m_modified = false;
};

// The undo manager of a test document.
struct UndoSetup {
  FakeDoc doc;
  UTIL::DocUndoMgr mgr{&doc};
};

class RecordingListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override { m_deleted.push_back(instance); }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) override { m_created.push_back(instance); }
  void STPHelperIF_OnAttrChanged(STPIF::Attr* attr) override { m_changed.push_back(attr); }
  std::vector<STPIF::Instance*> m_deleted;
  std::vector<STPIF::Instance*> m_created;
  std::vector<STPIF::Attr*> m_changed;
};

// Records messages and positions in the order they came, as text: "m:<message>" and "p:<fraction>".
class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override { m_events.push_back("p:" + std::to_string(fraction)); }
  void ProgressBarIF1_SetMessage(const CString& text) override {
    m_events.push_back("m:" + PLATFORM::WideToUtf8(text.View()));
  }
  bool ProgressBarIF1_IsFlagSet() override { return false; }
  void ProgressBarIF1_SetFlag() override {}
  std::vector<std::string> m_events;
};

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stpif-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // Writes the bytes to a file of the folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = m_path / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  std::filesystem::path m_path;
};

inline CString ToCString(const std::filesystem::path& path) { return CString(path.string()); }

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small exchange file of the schema with the given data lines.
inline std::string ExchangeFile(const std::string& schema, const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t.ifc','2026-01-01T00:00:00',(''),(''),"
         "'','','');\nFILE_SCHEMA(('" +
         schema + "'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

}  // namespace STPIFDOCTEST
