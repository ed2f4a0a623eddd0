// The combo box with a remembered history: putting a text first, the ten entries in the settings, and the list.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Lib3d/Util/RegHelper.h"
#include "LibCtrl/HistroyComboBox.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"

namespace {

// Tests a text history on two levels: the plain list function AddToHistoryList through a table of
// cases, and the combo box that keeps such a list in the settings. The window tests share a frame
// and a settings folder; Make builds a combo that reads its stored entries, and deleting the combo
// writes them back, so a second combo sees what the first one left. Expected lists are compared
// with their length, which is why Ten pads a short list with empty texts up to ten entries.
std::vector<CString> Ten(std::initializer_list<const wchar_t*> first) {
  std::vector<CString> history(first.begin(), first.end());
  history.resize(10);
  return history;
}

// One row of the table: AddToHistoryList turns before into after when text is added. The name also
// becomes the test's name, so it must stay unique among the cases once its punctuation is
// replaced.
struct HistoryCase {
  const char* name;
  std::vector<CString> before;
  CString text;
  std::vector<CString> after;
};

class AddToHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(AddToHistory, PutsTheTextFirst) {
  std::vector<CString> history = GetParam().before;
  CT::AddToHistoryList(history, GetParam().text, 10);
  EXPECT_EQ(history, GetParam().after) << GetParam().name;
}

const std::vector<CString> kFull{L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j"};

// A new text pushes out the last entry and leaves the length as it was, so nine entries stay nine
// although the limit passed is ten. A text already present is taken out wherever it occurs: adding
// the empty text to Wall, Slab and eight empty entries leaves three. The comparison respects case.
INSTANTIATE_TEST_SUITE_P(Cases, AddToHistory,
                         ::testing::Values(HistoryCase{"a new text to ten entries drops the tenth",
                                                       kFull,
                                                       L"new",
                                                       {L"new", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i"}},
                                           HistoryCase{"the third entry moves to the front",
                                                       kFull,
                                                       L"c",
                                                       {L"c", L"a", L"b", L"d", L"e", L"f", L"g", L"h", L"i", L"j"}},
                                           HistoryCase{"the empty text among empty entries stays once, in front",
                                                       Ten({L"Wall", L"Slab"}),
                                                       L"",
                                                       {L"", L"Wall", L"Slab"}},
                                           HistoryCase{"Wall and wall are different",
                                                       Ten({L"Wall"}),
                                                       L"wall",
                                                       {L"wall", L"Wall", L"", L"", L"", L"", L"", L"", L"", L""}},
                                           HistoryCase{"a new text to nine entries keeps nine",
                                                       {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i"},
                                                       L"new",
                                                       {L"new", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts letters, digits and underscores in a parameter
                           // name, so spaces become underscores. The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

class HistoryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_frame = new wxFrame(nullptr, wxID_ANY, "history", wxPoint(0, 0), wxSize(300, 120));
    m_frame->Show();
    MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
  }
  void TearDown() override {
    // The frame is null when SetUp stopped before making it. Destroy on a frame is deferred by
    // wxWidgets, so the events are pumped afterwards to let it go.
    if (m_frame) m_frame->Destroy();
    MFCTESTING::Pump(20);
  }
  // Follows the order the control needs: construct with section and key prefix, create the window,
  // then load the rows. Tests delete the result themselves, because the destructor is what stores
  // the history.
  CT::HistroyComboBox* Make() {
    auto* combo = new CT::HistroyComboBox(L"FindDialog", L"Text");
    combo->Create(m_frame, wxID_ANY, wxPoint(10, 10), wxSize(200, -1));
    combo->UpdateList();
    return combo;
  }
  // A fixture member, so it exists before SetUp and outlives TearDown, and with it the combos that
  // write settings as they go.
  LIBUNITTEST::TempXdg m_folders{"libctrl"};
  wxFrame* m_frame = nullptr;
};

TEST_F(HistoryWindow, AFreshProfileGivesTenEmptyRowsAndTheHistorySurvivesTheWindow) {
  CT::HistroyComboBox* combo = Make();
  EXPECT_EQ(combo->GetHistory(), Ten({}));
  EXPECT_EQ(combo->GetCount(), 10u);
  EXPECT_EQ(combo->GetValue(), "");
  combo->SetValue("IfcWall");
  combo->AddCurrentText();
  combo->AddToHistory(L"IfcSlab");
  EXPECT_EQ(combo->GetString(0), "IfcSlab");
  EXPECT_EQ(combo->GetValue(), "IfcSlab");
  // Nothing is written before the window goes.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text0", L"none"), CString(L"none"));
  delete combo;
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text0", L"none"), CString(L"IfcSlab"));
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text1", L"none"), CString(L"IfcWall"));
  // The default "none" tells a missing value from a stored empty one: unused slots up to Text9 are
  // written too.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text9", L"none"), CString(L""));
  CT::HistroyComboBox* again = Make();
  EXPECT_EQ(again->GetHistory(), Ten({L"IfcSlab", L"IfcWall"}));
  EXPECT_EQ(again->GetValue(), "IfcSlab");
  // A history shorter than ten is written with empty slots.
  again->AddToHistory(L"");
  delete again;
  // Adding the empty text merged the eight empty entries into one in front of IfcSlab and IfcWall,
  // so three entries remain and slot 3 lies past their end.
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text0", L"none"), CString(L""));
  EXPECT_EQ(UTIL::RegHelper::GetStr(L"FindDialog", L"Text3", L"none"), CString(L""));
}

// One screenshot in a process of its own.
using HistoryScreens = HistoryWindow;

TEST_F(HistoryScreens, AComboBoxWithItsHistory) {
  // The settings must be filled before Make, which reads them when it updates the list.
  UTIL::RegHelper::SetStr(L"FindDialog", L"Text0", L"IfcWallStandardCase");
  UTIL::RegHelper::SetStr(L"FindDialog", L"Text1", L"IfcSlab");
  CT::HistroyComboBox* combo = Make();
  MFCTESTING::Pump(300);
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(m_frame),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/history_combo.png"));
  delete combo;
}

}  // namespace
