// What the tests of the documents and the model tree share: paths of fixtures and shared models, readable texts,
// assertion failures taken apart, temporary folders, and the project tree as text.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "App/TreeNodeInst.h"
#include "App/VelaDbDatabaseIfc.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/Prerequisite.h"

// Readable failure messages for the system's text type.
inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << PLATFORM::WideToUtf8(text.View()) << '"'; }

namespace APPTEST {

inline std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

inline CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

// The program's sample model: a wall (#70) and a slab (#87) on one storey (#45).
inline CString SampleHouse() {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" /
                                   "samples" / "SampleHouse.ifc")
                                      .lexically_normal()
                                      .string());
}

inline std::filesystem::path SharedData() { return LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR); }

// The shared IFC models, by name.
inline std::vector<std::filesystem::path> SharedIfcModels() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(SharedData() / "ifc", error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".ifc") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The schema id a model's header declares: 1 IFC2X3, 2 IFC4, -1 neither.
inline int DeclaredSchema(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const size_t schema = head.find("FILE_SCHEMA");
  if (schema == std::string::npos) return -1;
  const std::string rest = head.substr(schema, 64);
  if (rest.find("IFC2X3") != std::string::npos) return 1;
  if (rest.find("IFC4") != std::string::npos) return 2;
  return -1;
}

// The expression of the assertion the call fails, or "<no assertion>".
template <class Call>
std::string FailedAssertion(Call&& call) {
  const std::optional<CString> old = PLATFORM::GetEnv(L"DEVTEST");
  PLATFORM::SetEnv(L"DEVTEST", L"1");
  std::string expression = "<no assertion>";
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    const std::wstring text = e.m_msg.Str();
    const size_t from = text.find(L"Expression=[");
    const size_t end = from == std::wstring::npos ? std::wstring::npos : text.find(L"]\r\n", from);
    expression =
        from == std::wstring::npos ? Utf8(e.m_msg) : PLATFORM::WideToUtf8(text.substr(from + 12, end - from - 12));
  }
  if (old) {
    PLATFORM::SetEnv(L"DEVTEST", *old);
  } else {
    PLATFORM::UnsetEnv(L"DEVTEST");
  }
  return expression;
}

// A fresh folder below the temporary folder (mode 0700), removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-apptest-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  CString Text() const { return PLATFORM::FromNativePath(m_path.string()); }
  CString File(const char* name) const { return PLATFORM::FromNativePath((m_path / name).string()); }

 private:
  std::filesystem::path m_path;
};

// The caption of a node without the blank that an instance without name leaves at its end.
inline std::string Caption(const UTIL::TreeNode& node) {
  std::string text = Utf8(node.m_name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The nodes below and including node that are not flagged deleted, one line each, indented by two blanks per
// level.
inline std::string DumpTree(const UTIL::TreeNode* node) {
  std::ostringstream out;
  std::vector<std::pair<const UTIL::TreeNode*, int>> pending{{node, 0}};
  while (!pending.empty()) {
    const auto [next, depth] = pending.back();
    pending.pop_back();
    if (next->IsDeleted()) continue;
    out << std::string(2 * static_cast<size_t>(depth), ' ') << Caption(*next) << "\n";
    const auto& children = next->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth + 1);
  }
  return out.str();
}

// The instance half of a database's tree: the projects' trees.
inline std::string DumpProjects(const VelaDbDatabaseIfc& db) {
  std::string text;
  for (const TreeNodeInst* project : db.GetProjectNodes()) text += DumpTree(project);
  return text;
}

// Every node below and including node.
inline size_t CountNodes(const UTIL::TreeNode* node) {
  size_t count = 0;
  std::vector<const UTIL::TreeNode*> pending{node};
  while (!pending.empty()) {
    const UTIL::TreeNode* next = pending.back();
    pending.pop_back();
    ++count;
    pending.insert(pending.end(), next->GetChildren().begin(), next->GetChildren().end());
  }
  return count;
}

// The live instance of the model with the STEP id.
inline STPIF::Instance* InstanceById(const VelaDbDatabaseIfc& db, std::int64_t id) {
  return db.m_stp ? db.m_stp->FindInstanceById(id) : nullptr;
}

}  // namespace APPTEST
