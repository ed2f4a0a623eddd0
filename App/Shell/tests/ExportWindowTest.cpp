// The STL export in the running application: a model opened in its window with one element hidden, the export
// command run by name with the save dialog answered by the test, and each form of the file read back by numpy-stl
// (Debian's python3-stl) and assimp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "App/DlgDisplaySetting.h"
#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "LibCtrl/CCheckListBox2.h"
#include "LibDlg/DlgCommon.h"
#include "LibFile3d/FileStl.h"
#include "LibFile3d/StlSolid.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using ExportWindow = AppWindowTest;

std::string RunNumpyStl(const std::string& file) {
  return RunShellCommand(
      "/usr/bin/python3 -c \"import sys, numpy; from stl import mesh; m = mesh.Mesh.from_file(sys.argv[1]); "
      "v = m.vectors.reshape(-1, 3); print(len(m.vectors), *v.min(axis=0), *v.max(axis=0))\" '" +
      file + "' 2>/dev/null");
}

// The face count `assimp info` reports, or -1.
long AssimpFaces(const std::string& file) {
  const std::string info = RunShellCommand("/usr/bin/assimp info '" + file + "' -r 2>&1");
  const std::size_t at = info.find("Faces:");
  return at == std::string::npos ? -1 : std::strtol(info.c_str() + at + 6, nullptr, 10);
}

// The bytes of the file (empty when there is none).
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ExportWindow, TheCommandWritesTheShownElementsInBothFormsAsThePeersReadThem) {
  KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import stl' >/dev/null 2>&1") == 0,
                  "python3-stl for /usr/bin/python3 (scripts/setup)");
  KESTREL_REQUIRE(std::system("test -x /usr/bin/assimp") == 0, "/usr/bin/assimp (assimp-utils, scripts/setup)");
  // A small model: the whole model is meshed under the sanitizers too (duplex.ifc takes minutes there).
  const CString model = PLATFORM::FromNativePath(
      (std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / "export.ifc")
          .lexically_normal()
          .string());
  VelaMVDoc* doc = App().OnFileOpen(model);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));
  GL3D::Model* display = doc->GetModel();
  ASSERT_FALSE(display->m_facets.empty()) << "the model was not meshed";

  // The placed copies hang from their element. The chair placed twice (#80) is hidden: its second copy of the same
  // item is written once by the export, so the copies shown are then exactly what the file must hold.
  const ABSTRUCT::OBJECT* hidden = nullptr;
  for (GL3D::Facet* facet : display->m_facets) {
    const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (element && element->GetId() == 80) {
      hidden = facet->m_parent;
      facet->SetVisible(false);
    }
  }
  ASSERT_TRUE(hidden);
  std::size_t expected = 0;
  GE3D::Extent3d extent;
  for (const GL3D::Facet* facet : display->m_facets) {
    const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (!element || !facet->IsShown() || !element->IsDerivedFrom(L"IfcProduct")) continue;
    for (const GL3D::Triangle& t : facet->GetPlacedTriangles()) {
      if (!STL::Solid::IsSoundTriangle(t[0], t[1], t[2])) continue;
      ++expected;
      for (const GE3D::Point3d& p : t) extent.Add(p);
    }
  }

  // Both forms through the command, by name, as the ribbon runs it: the save dialog, then "Saved as[...]".
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "kestrel-export-window.stl";
  const CString outText = PLATFORM::FromNativePath(out.string());
  for (const int form : {0, 1}) {
    SCOPED_TRACE(form == 0 ? "binary" : "ASCII");
    GLOBAL::SysValHelper::SetInt(L"G_STL_FORMAT", form);
    std::filesystem::remove(out);
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(outText);
    prompt.Answer(IDOK);
    RunCommand(L"_CmdExportAsSTL");
    ASSERT_EQ(1u, prompt.GetFileQuestions().size());
    ASSERT_EQ(1u, prompt.GetAsked().size());
    EXPECT_EQ(L"Saved as[" + outText + L"]", prompt.GetAsked()[0].text);
    EXPECT_EQ(form == 1, Bytes(out).rfind("solid TEST", 0) == 0);

    std::istringstream peer(RunNumpyStl(out.string()));
    std::size_t count = 0;
    double min[3] = {}, max[3] = {};
    ASSERT_TRUE(peer >> count >> min[0] >> min[1] >> min[2] >> max[0] >> max[1] >> max[2]) << "numpy-stl read nothing";
    EXPECT_EQ(expected, count);
    const double expectedMin[3] = {extent.m_minX, extent.m_minY, extent.m_minZ};
    const double expectedMax[3] = {extent.m_maxX, extent.m_maxY, extent.m_maxZ};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(expectedMin[i], min[i], 1e-4 * (1 + std::abs(expectedMin[i])));
      EXPECT_NEAR(expectedMax[i], max[i], 1e-4 * (1 + std::abs(expectedMax[i])));
    }
    EXPECT_EQ(static_cast<long>(expected), AssimpFaces(out.string()));
  }
  GLOBAL::SysValHelper::SetInt(L"G_STL_FORMAT", 0);

  // A cancelled save dialog: the file written before stays as it was, nothing is reported as saved.
  const std::string before = Bytes(out);
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(std::nullopt);
  try {
    RunCommand(L"_CmdExportAsSTL");
  } catch (const VelaExceptionCanceled&) {
  }
  EXPECT_TRUE(prompt.GetAsked().empty());
  EXPECT_EQ(before, Bytes(out));
  std::filesystem::remove(out);
}

// The OBJ and FBX commands by name: the save dialog, the files as assimp reads them (the four elements with
// triangles, nothing hidden), "Saved as[...]". (That the
// FBX export's private folder goes however it ends is shown in the export's own tests.)
// A storey hidden in the display setting leaves out of the STL export everything it contains, the parts of an
// aggregate too: the roof's slab on the storey without a name (listed by its id and elevation, at 9000) is neither
// shown nor written, and the file holds exactly the triangles shown.
TEST_F(ExportWindow, AStoreyHiddenInTheDisplaySettingLeavesTheAggregatesPartsOutOfTheExport) {
  const CString model = PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." /
                                                  "Commands" / "tests" / "data" / "display_storeys.ifc")
                                                     .lexically_normal()
                                                     .string());
  VelaMVDoc* doc = App().OnFileOpen(model);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));
  GL3D::Model* display = doc->GetModel();
  const auto roofSlabShown = [&] {
    bool shown = false;
    for (const GL3D::Facet* facet : display->m_facets) {
      const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
      if (element && element->GetId() == 107 && facet->IsShown()) shown = true;
    }
    return shown;
  };
  ASSERT_TRUE(roofSlabShown()) << "the roof's slab is meshed and shown";
  bool listed = false;
  {
    const DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) {
      auto& setting = dynamic_cast<DlgDisplaySetting&>(dialog);
      CT::CCheckListBox2* storeys = setting.GetStoreysList();
      for (unsigned i = 0; i < storeys->GetCount(); ++i) {
        if (MFC::FromWx(storeys->GetString(i)) != CString(L"#57 (elevation 9000)")) continue;
        storeys->Check(i, false);
        listed = true;
      }
      return dialog.PressButton(wxID_OK);
    });
    RunCommand(L"_CmdDispSetting");
  }
  ASSERT_TRUE(listed);
  EXPECT_FALSE(roofSlabShown());
  std::size_t expected = 0;
  for (const GL3D::Facet* facet : display->m_facets) {
    const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (!element || !facet->IsShown() || !element->IsDerivedFrom(L"IfcProduct")) continue;
    for (const GL3D::Triangle& t : facet->GetPlacedTriangles()) {
      if (STL::Solid::IsSoundTriangle(t[0], t[1], t[2])) ++expected;
    }
  }
  ASSERT_GT(expected, 0u);

  const std::filesystem::path out = std::filesystem::temp_directory_path() / "kestrel-export-storeys.stl";
  const CString outText = PLATFORM::FromNativePath(out.string());
  GLOBAL::SysValHelper::SetInt(L"G_STL_FORMAT", 0);
  std::filesystem::remove(out);
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(outText);
    prompt.Answer(IDOK);
    RunCommand(L"_CmdExportAsSTL");
  }
  const std::unique_ptr<STL::Solid> written = STL::FileReadWriterStlBinary::Read(outText, nullptr);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->TriangleCount(), expected);
  std::filesystem::remove(out);
}

TEST_F(ExportWindow, TheObjAndFbxCommandsWriteWhatAssimpReads) {
  KESTREL_REQUIRE(std::system("test -x /usr/bin/assimp") == 0, "/usr/bin/assimp (assimp-utils, scripts/setup)");
  const CString model = PLATFORM::FromNativePath(
      (std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / "export.ifc")
          .lexically_normal()
          .string());
  VelaMVDoc* doc = App().OnFileOpen(model);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrel-export-window-objfbx";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct Cases {
    const wchar_t* command;
    const char* file;
    int form;
  };
  for (const Cases& c : {Cases{L"_CmdExportAsOBJ", "m.obj", 0}, Cases{L"_CmdExportAsFBX", "b.fbx", 0},
                         Cases{L"_CmdExportAsFBX", "a.fbx", 1}}) {
    SCOPED_TRACE(c.file);
    GLOBAL::SysValHelper::SetInt(L"G_FBX_FORMAT", c.form);
    const CString out = PLATFORM::FromNativePath((folder / c.file).string());
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(out);
    prompt.Answer(IDOK);
    RunCommand(c.command);
    ASSERT_EQ(1u, prompt.GetAsked().size());
    EXPECT_EQ(L"Saved as[" + out + L"]", prompt.GetAsked()[0].text);
    const std::string info = RunShellCommand("/usr/bin/assimp info '" + (folder / c.file).string() + "' 2>&1");
    const std::size_t at = info.find("Meshes:");
    EXPECT_EQ(4, at == std::string::npos ? -1 : std::strtol(info.c_str() + at + 7, nullptr, 10)) << info;
  }
  GLOBAL::SysValHelper::SetInt(L"G_FBX_FORMAT", 0);
  EXPECT_EQ(0u, Bytes(folder / "b.fbx").find("Kaydara FBX Binary"));
  EXPECT_EQ(0u, Bytes(folder / "a.fbx").find("; FBX 7.4.0 project file"));
  EXPECT_TRUE(std::filesystem::exists(folder / "m.mtl"));
  std::filesystem::remove_all(folder);
}

// The OBJ command writes the material file too: the dialog asks before it replaces one (No asks for another name)
// and refuses a read-only one; a cancel then leaves both files as they were and says nothing is saved.
TEST_F(ExportWindow, TheObjCommandAsksAboutTheMaterialFileAndWritesBothOrNone) {
  const CString model = PLATFORM::FromNativePath(
      (std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / "export.ifc")
          .lexically_normal()
          .string());
  VelaMVDoc* doc = App().OnFileOpen(model);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrel-export-window-mtl";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const CString obj = PLATFORM::FromNativePath((folder / "m.obj").string());
  const CString mtl = PLATFORM::FromNativePath((folder / "m.mtl").string());
  std::ofstream(folder / "m.obj") << "the user's obj";
  std::ofstream(folder / "m.mtl") << "the user's mtl";
  struct Case {
    const char* name;
    bool readOnly;
    int answer;           // to the box about the material file
    const wchar_t* says;  // in that box
  };
  for (const Case& c : {Case{"existing material file kept", false, IDNO, L"already exists"},
                        Case{"read-only material file", true, IDOK, L"read-only"}}) {
    SCOPED_TRACE(c.name);
    if (c.readOnly) std::filesystem::permissions(folder / "m.mtl", std::filesystem::perms::owner_read);
    PLATFORM::ScriptedPrompt prompt;
    prompt.AnswerFileName(obj);
    prompt.Answer(c.answer);
    prompt.AnswerFileName(std::nullopt);  // asked again: cancelled
    try {
      RunCommand(L"_CmdExportAsOBJ");
    } catch (const VelaExceptionCanceled&) {
    }
    EXPECT_EQ(0u, prompt.Pending()) << "the question was asked again after the box";
    ASSERT_EQ(1u, prompt.GetAsked().size());
    EXPECT_NE(-1, prompt.GetAsked()[0].text.Find(mtl)) << prompt.GetAsked()[0].text.GetString();
    EXPECT_NE(-1, prompt.GetAsked()[0].text.Find(c.says)) << prompt.GetAsked()[0].text.GetString();
    EXPECT_EQ("the user's obj", Bytes(folder / "m.obj"));
    EXPECT_EQ("the user's mtl", Bytes(folder / "m.mtl"));
  }
  std::filesystem::permissions(folder / "m.mtl", std::filesystem::perms::owner_all);
  // Replacing it when the user says so writes both.
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(obj);
  prompt.Answer(IDYES);
  prompt.Answer(IDOK);
  RunCommand(L"_CmdExportAsOBJ");
  ASSERT_EQ(2u, prompt.GetAsked().size());
  EXPECT_EQ(L"Saved as[" + obj + L"]", prompt.GetAsked()[1].text);
  EXPECT_NE(std::string::npos, Bytes(folder / "m.obj").find("mtllib m.mtl"));
  EXPECT_NE(std::string::npos, Bytes(folder / "m.mtl").find("newmtl "));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace SHELLTEST
