// The library's dialogs without a display: the layout of the options dialog, the log text, the user manual, and
// the settings section of a dialog's position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Lib3d/Base/Exception.h"
#include "LibDlg/DlgLog.h"
#include "LibDlg/DlgOption.h"
#include "LibDlg/DlgPlacement.h"
#include "LibDlg/HtmlHelp.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/TextConv.h"

namespace {

using DLG::DlgRect;

// Checks what the dialog library does without a window. The layout, log and section-name functions
// are compared with plain expected values. The manual tests point an environment variable at a
// temporary folder and replace the desktop launcher with a recorder, so a launch only adds an
// address to a list. Both changes affect the whole process, so the fixture undoes them after each
// test.
struct OptionLayoutCase {
  const char* name;
  int width, height;
  std::optional<DLG::OptionLayout> layout;
};

class OptionLayout : public ::testing::TestWithParam<OptionLayoutCase> {};

// A tree whose right edge is at 250, OK 80 wide, Cancel 90 x 30.
TEST_P(OptionLayout, PlacesTreeGridsAndButtons) {
  EXPECT_EQ(DLG::LayoutOptionDialog(GetParam().width, GetParam().height, 250, 80, 90, 30), GetParam().layout)
      << GetParam().name;
}

// In the opened case Cancel starts at 900 - 10 - 90 = 800 and OK at 800 - 10 - 80 = 710; the grid
// is 900 - 10 - 260 = 630 wide. In the small case the grid would be 200 - 270 = -70 wide, so 0 is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionLayout,
    ::testing::Values(
        OptionLayoutCase{
            "opened", 900, 500,
            DLG::OptionLayout{{10, 10, 240, 450}, {260, 10, 630, 450}, {710, 470, 80, 30}, {800, 470, 90, 30}}},
        OptionLayoutCase{
            "grown", 1100, 700,
            DLG::OptionLayout{{10, 10, 240, 650}, {260, 10, 830, 650}, {910, 670, 80, 30}, {1000, 670, 90, 30}}},
        OptionLayoutCase{"smaller than the margins", 200, 30,
                         DLG::OptionLayout{{10, 10, 240, 0}, {260, 10, 0, 0}, {10, 0, 80, 30}, {100, 0, 90, 30}}},
        OptionLayoutCase{"no width", 0, 500, std::nullopt}, OptionLayoutCase{"no height", 900, 0, std::nullopt}),
    [](const auto& info) {
      std::string name = info.param.name;
      // The test framework accepts only letters, digits and underscores in a case name, so spaces
      // are replaced.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(DlgLog, EachLineIsFollowedByALineBreak) {
  EXPECT_EQ(DLG::JoinLogLines({}), CString());
  EXPECT_EQ(DLG::JoinLogLines({L"/models/a.ifc", L"#12 unknown", L"#13 ?"}),
            CString(L"/models/a.ifc\n#12 unknown\n#13 ?\n"));
  // One empty line still gives a break, unlike an empty list.
  EXPECT_EQ(DLG::JoinLogLines({L""}), CString(L"\n"));
}

TEST(DlgCommon, KeepsItsPositionUnderItsId) { EXPECT_EQ(DLG::PlacementSection(5035), CString(L"DlgCommon-5035")); }

// The data folder moved to a fresh temporary folder, with or without the manual; the desktop recorded.
class HtmlHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    m_dir = std::filesystem::temp_directory_path() / ("kestrel-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir / "doc");
    ::setenv("KESTREL_DATA_DIR", m_dir.c_str(), 1);
    m_previous = PLATFORM::SetDesktopLauncher([this](const std::string& uri) { m_launched.push_back(uri); });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it must be taken out before the fixture is destroyed.
    PLATFORM::SetDesktopLauncher(m_previous);
    ::unsetenv("KESTREL_DATA_DIR");
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir;
  std::vector<std::string> m_launched;
  PLATFORM::DesktopLauncher m_previous;
};

TEST_F(HtmlHelp, OpensTheManualOfTheDataFolder) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // manual is opened.
  std::ofstream(m_dir / "doc" / "UserManual.html") << "<html></html>";
  EXPECT_TRUE(DLG::ShowHtmlHelp(nullptr));
  EXPECT_EQ(m_launched, std::vector<std::string>{"file://" + (m_dir / "doc" / "UserManual.html").string()});
}

TEST_F(HtmlHelp, AMissingManualIsReportedWithItsPath) {
  try {
    DLG::ShowHtmlHelp(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const GE3D::ExceptionNotFoundFille& e) {
    EXPECT_EQ(e.m_fileName, CString(PLATFORM::Utf8ToWide((m_dir / "doc" / "UserManual.html").string())));
  }
  // The error has to come before the launch, not after it.
  EXPECT_TRUE(m_launched.empty());
}

// This has a suite name of its own because the framework does not allow TEST and TEST_F in one
// suite. Without the fixture, the path is the one the surrounding environment gives.
TEST(HtmlHelpShipped, TheManualShipsWithTheProgram) {
  EXPECT_TRUE(std::filesystem::is_regular_file(PLATFORM::WideToUtf8(DLG::GetHelpFilePath().View())))
      << PLATFORM::WideToUtf8(DLG::GetHelpFilePath().View());
}

}  // namespace
