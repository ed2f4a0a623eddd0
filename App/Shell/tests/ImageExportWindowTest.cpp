// The image export in the running application: a model opened in its window, "_CmdExportAsImage" run with a view
// and a path for each format and read back by Pillow (Debian's python3-pil), the PNG against a capture of the
// window, a minimised main window restored first and giving the same picture, the refusals, the message-box switch.
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "App/VelaApp.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibMfc/Testing/PictureCompare.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

using ImageExportWindow = AppWindowTest;

// "<format> <width> <height>" as Pillow reads the file.
std::string PillowReads(const fs::path& file) {
  return RunShellCommand(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
      "print(i.format, *i.size)\" '" +
      file.string() + "' 2>&1");
}

void SaveImage(VelaMVView3D* view, const CString& path) {
  std::vector<PSET::Property*> params{new PSET::PropertyPtr(nullptr, L"", static_cast<MVGL::MVGLView*>(view)),
                                      new PSET::PropertyStr(nullptr, L"", path.GetString())};
  RunCommandWithParams(L"_CmdExportAsImage", params);
}

// The same, a failure reported with its message instead of ending the test.
void SaveImageExpectingSuccess(VelaMVView3D* view, const CString& path) {
  try {
    SaveImage(view, path);
  } catch (const EXCEPTION::ExceptionA& e) {
    ADD_FAILURE() << e.GetMessage().Str();
  }
}

CString ExportFixture() {
  return PLATFORM::FromNativePath(
      (fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / "export.ifc")
          .lexically_normal()
          .string());
}

TEST_F(ImageExportWindow, EveryFormatAtTheClientSizeAsTheWindowShowsIt) {
  KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0,
                  "python3-pil for /usr/bin/python3 (scripts/setup)");
  // A small model: the whole model is meshed under the sanitizers too.
  VelaMVDoc* doc = App().OnFileOpen(ExportFixture());
  ASSERT_NE(doc, nullptr);
  VelaMVView3D* view = View3DOf(doc);
  ASSERT_TRUE(WaitForFrame(view));
  const wxSize client = view->GetCanvas()->GetClientSize();

  const fs::path folder = fs::temp_directory_path() / "kestrel-image-window";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::pair<const char*, const char*> cases[] = {
      {"v.png", "PNG"}, {"v.gif", "GIF"}, {"v.jpg", "JPEG"}, {"v.jpeg", "JPEG"}, {"v.bmp", "BMP"}};
  for (const auto& [name, format] : cases) {
    SCOPED_TRACE(name);
    const CString path = PLATFORM::FromNativePath((folder / name).string());
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(IDOK);
    SaveImageExpectingSuccess(view, path);
    ASSERT_EQ(1u, prompt.GetAsked().size());
    EXPECT_EQ(L"Saved as[" + path + L"]", prompt.GetAsked()[0].text);
    std::ostringstream expected;
    expected << format << " " << client.x << " " << client.y << "\n";
    EXPECT_EQ(expected.str(), PillowReads(folder / name));
  }

  wxImage saved;
  ASSERT_TRUE(saved.LoadFile((folder / "v.png").string(), wxBITMAP_TYPE_PNG));
  // The saved picture is the one the window shows.
  MFCTESTING::Pump(200);
  EXPECT_LT(MFCTESTING::DifferingShare(saved, MFCTESTING::CaptureWindow(view->GetCanvas()), 16), 0.02);

  // A minimised main window is restored before the picture is taken.
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(view->GetCanvas()));
  ASSERT_TRUE(top);
  top->Iconize(true);
  {
    PLATFORM::ScriptedPrompt prompt;
    prompt.Answer(IDOK);
    SaveImageExpectingSuccess(view, PLATFORM::FromNativePath((folder / "restored.png").string()));
  }
  EXPECT_FALSE(top->IsIconized());
  wxImage restored;
  ASSERT_TRUE(restored.LoadFile((folder / "restored.png").string(), wxBITMAP_TYPE_PNG));
  EXPECT_LT(MFCTESTING::DifferingShare(saved, restored, 16), 0.02);

  // With message boxes off nothing is shown.
  SetMessageBoxSwitch(false);
  {
    PLATFORM::ScriptedPrompt prompt;
    SaveImageExpectingSuccess(view, PLATFORM::FromNativePath((folder / "quiet.png").string()));
    EXPECT_TRUE(prompt.GetAsked().empty());
    EXPECT_TRUE(prompt.GetFileQuestions().empty());
  }
  SetMessageBoxSwitch(true);
  EXPECT_TRUE(fs::exists(folder / "quiet.png"));
  fs::remove_all(folder);
}

TEST_F(ImageExportWindow, AnEmptyPathAnUnknownExtensionAndAMissingFolderFailTheAssertion) {
  VelaMVDoc* doc = App().OnFileOpen(ExportFixture());
  ASSERT_NE(doc, nullptr);
  VelaMVView3D* view = View3DOf(doc);
  ASSERT_TRUE(WaitForFrame(view));
  const fs::path folder = fs::temp_directory_path() / "kestrel-image-refused";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const std::string& name :
       {std::string(), (folder / "v.xyz").string(), (folder / "missing" / "v.png").string()}) {
    SCOPED_TRACE(name);
    PLATFORM::ScriptedPrompt prompt;
    try {
      SaveImage(view, PLATFORM::FromNativePath(name));
      ADD_FAILURE() << "saved";
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_GE(e.GetMessage().Find(L"x == S_OK"), 0) << e.GetMessage().Str();
      EXPECT_GE(e.GetMessage().Find(PLATFORM::FromNativePath(name)), 0) << e.GetMessage().Str();
    }
    EXPECT_TRUE(prompt.GetAsked().empty());
    EXPECT_TRUE(prompt.GetFileQuestions().empty());
  }
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace SHELLTEST
