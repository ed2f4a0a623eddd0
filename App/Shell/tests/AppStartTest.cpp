// The application started on the test display: its frame and panes, the status, the title, no document, and the
// settings warnings in its command pane.
#include <sys/stat.h>
#include <wx/imaglist.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "App/VelaApp.h"
#include "App/VelaMVMainFrm.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using AppStart = AppWindowTest;

TEST_F(AppStart, ShowsTheFrameWithItsPanesReadyAndNoDocument) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_NE(frame->GetTreeWnd(), nullptr);
  EXPECT_NE(frame->GetPropertiesWnd(), nullptr);
  EXPECT_NE(frame->GetCommandPaneWnd(), nullptr);
  EXPECT_TRUE(ModelDocs().empty());
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(MFC::FromWx(frame->GetStatusBar()->GetStatusText()), CString(L"Ready"));
}

TEST_F(AppStart, TheFrameHasTheRibbonTheMessageBarAndTheTreesFiftyEightPictures) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->GetRibbonBar(), nullptr);
  EXPECT_TRUE(frame->IsMessageBarShown());
  EXPECT_EQ(frame->GetMessageBarText(), CString(L"DEBUG! ENV(DEV_DEBUG)"));
  wxImageList* images = frame->DocPaneTreeIF_GetImageList();
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->GetImageCount(), 58);
  EXPECT_EQ(images->GetSize(), wxSize(16, 16));
  // Places the nodes name: the wall (12) and the slab (14) have pictures of their own, the plain node (36) too.
  auto pixels = [images](int index) { return images->GetBitmap(index).ConvertToImage(); };
  const wxImage wall = pixels(12);
  const wxImage slab = pixels(14);
  const wxImage other = pixels(36);
  EXPECT_NE(std::vector<unsigned char>(wall.GetData(), wall.GetData() + 16 * 16 * 3),
            std::vector<unsigned char>(slab.GetData(), slab.GetData() + 16 * 16 * 3));
  EXPECT_NE(std::vector<unsigned char>(wall.GetData(), wall.GetData() + 16 * 16 * 3),
            std::vector<unsigned char>(other.GetData(), other.GetData() + 16 * 16 * 3));
}

TEST_F(AppStart, TheTitleHasABlankBeforeEachPartAndOneAtTheEnd) {
  const CString title = App().GetMainFrameTitle();
  EXPECT_EQ(title, L" " + App().GetProductName() + L" " + App().GetProductVersion() + L" ");
  EXPECT_EQ(MFC::FromWx(App().GetMainFrame()->GetTitle()), title);
}

// A change of a setting is written at once; when the settings file cannot be written (here a pipe stands where it
// belongs) the command pane says so, not only the standard error stream, and the value stays for the run.
TEST_F(AppStart, ASettingsFileThatCannotBeWrittenIsSaidInTheCommandPane) {
  const CString path = UTIL::GetSettingsFilePath();
  const std::filesystem::path file(PLATFORM::ToNativePath(path));
  const std::filesystem::path kept(file.string() + ".test-keep");
  std::error_code error;
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::rename(file, kept, error);  // the run's own file, if there is one, comes back afterwards
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const int before = GLOBAL::SysValHelper::GetInt(L"MakeBackUpFileCount");
  const int changed = before == 5 ? 6 : 5;
  GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", changed);
  EXPECT_EQ(GLOBAL::SysValHelper::GetInt(L"MakeBackUpFileCount"), changed);
  bool said = false;
  for (const CString& line : Printed()) said |= line.Find(path) != -1 && line.Find(L"could not be saved") != -1;
  EXPECT_TRUE(said) << ::testing::PrintToString(Printed());
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  std::filesystem::remove(file);
  std::filesystem::rename(kept, file, error);
  GLOBAL::SysValHelper::SetInt(L"MakeBackUpFileCount", before);
}

// The command line read in a folder that holds "-dash.ifc" and "m.ifc": paths made absolute, an argument that starts
// with "-" a model when a file has that name and an unknown option otherwise, every argument after the first "--"
// a model.
struct ArgumentsCase {
  const char* name;
  std::vector<CString> args;
  std::vector<CString> paths;  // relative to the folder
  std::vector<CString> unknownOptions;
};

class AppArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(AppArguments, AreModelsUnlessTheyAreOptionsThatNameNoFile) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kestrel-arguments";
  std::filesystem::create_directories(folder);
  for (const char* name : {"-dash.ifc", "m.ifc"}) std::ofstream(folder / name) << "ISO-10303-21;\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const VelaApp::CommandLine line = VelaApp::ReadCommandLine(GetParam().args);
  std::filesystem::current_path(before);
  const CString working = PLATFORM::FromNativePath(std::filesystem::canonical(folder).string());
  std::vector<CString> paths;
  for (const CString& path : GetParam().paths) paths.push_back(path[0] == L'/' ? path : working + L"/" + path);
  EXPECT_EQ(line.paths, paths);
  EXPECT_EQ(line.unknownOptions, GetParam().unknownOptions);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppArguments,
    ::testing::Values(
        ArgumentsCase{"Plain", {L"a.ifc", L"/tmp/b c.ifc", L"sub/../d.ifc"}, {L"a.ifc", L"/tmp/b c.ifc", L"d.ifc"}, {}},
        ArgumentsCase{"UnknownOptions", {L"--sync", L"m.ifc", L"-x"}, {L"m.ifc"}, {L"--sync", L"-x"}},
        ArgumentsCase{"ADashedModelThatIsThere", {L"-dash.ifc", L"m.ifc"}, {L"-dash.ifc", L"m.ifc"}, {}},
        ArgumentsCase{"ADashedModelThatIsNot", {L"-gone.ifc"}, {}, {L"-gone.ifc"}},
        ArgumentsCase{"AfterTheEndOfOptions",
                      {L"-x", L"--", L"-gone.ifc", L"--", L"-dash.ifc"},
                      {L"-gone.ifc", L"--", L"-dash.ifc"},
                      {L"-x"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SHELLTEST
