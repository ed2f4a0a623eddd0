// The commands that open the display-setting, header, add-in manager and panes dialogs, their dialogs answered on
// the screen. The display setting on a model of a site and three storeys, two of them named alike, with walls (one of
// a subtype of the wall), a slab, a column and a beam: what the dialog starts with, run after run, and which meshes
// it shows and hides.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <map>
#include <vector>

#include "App/CAboutDlg.h"
#include "App/DlgAddInMgr.h"
#include "App/DlgDispDockPane.h"
#include "App/DlgDisplaySetting.h"
#include "App/DlgHeaders.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibCtrl/CCheckListBox2.h"
#include "LibDlg/DlgCommon.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

// The file ids of the fixture's products and storeys.
constexpr int kWall1 = 70;      // IfcWall in the first "Ground floor"
constexpr int kSlab1 = 75;      // IfcSlab in the first "Ground floor"
constexpr int kWall2 = 78;      // IfcWallStandardCase in "First floor"
constexpr int kColumn = 81;     // IfcColumn in "First floor"
constexpr int kBeam = 84;       // IfcBeam in the second "Ground floor"
constexpr int kRoofSlab = 107;  // IfcSlab, a part of the IfcRoof in the storey without a name
constexpr int kFirstFloor = 50;

using CheckItems = std::vector<std::pair<CString, bool>>;

std::string Text(const CheckItems& items) {
  std::string text;
  for (const auto& [name, checked] : items) text += PLATFORM::WideToUtf8(name.View()) + (checked ? "+ " : "- ");
  return text;
}

class DialogCommandsWindow : public IfcCommandsTest {
 protected:
  DialogCommandsWindow()
      : IfcCommandsTest(
            {L"_CmdDispSetting", L"_CmdIfcHeaders", L"_CmdAddInManager", L"_CmdDispDocPane", L"_CmdVersionInfo"}) {}
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the dialogs (scripts/test starts Xvfb)");
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
  }
  void TearDown() override { m_displayObjects.Release(); }

  // Runs the display setting: the dialog's lists as it started are recorded, then the user's changes (text ->
  // check, applied to every row of the list with that text unless an index among those rows is given) and OK, or
  // Cancel.
  struct Change {
    bool storeys;
    const wchar_t* text;
    bool check;
    int nth = -1;
  };
  void DisplaySetting(const std::vector<Change>& changes, bool ok = true) {
    DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) {
      auto& setting = dynamic_cast<DlgDisplaySetting&>(dialog);
      m_startStoreys = setting.GetStoreysList()->GetItems();
      m_startTypes = setting.GetTypesList()->GetItems();
      for (const Change& change : changes) {
        CT::CCheckListBox2* list = change.storeys ? setting.GetStoreysList() : setting.GetTypesList();
        int seen = 0;
        for (unsigned i = 0; i < list->GetCount(); ++i) {
          if (MFC::FromWx(list->GetString(i)) != CString(change.text)) continue;
          if (change.nth < 0 || change.nth == seen) list->Check(i, change.check);
          ++seen;
        }
      }
      return dialog.PressButton(ok ? wxID_OK : wxID_CANCEL);
    });
    Run(L"_CmdDispSetting");
  }
  // The ids among the fixture's products whose meshes are all shown.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (int id : {kWall1, kSlab1, kWall2, kColumn, kBeam, kRoofSlab}) {
      const STPIF::Instance* product = m_model->FindInstanceById(id);
      bool any = false, all = true;
      for (const GL3D::MeshA* mesh : m_doc->GetModel()->GetMeshes()) {
        if (mesh->m_parent != product) continue;
        any = true;
        all = all && mesh->IsVisible();
      }
      if (any && all) shown.push_back(id);
    }
    return shown;
  }

  // The command pane shows only the names of the commands run.
  void ExpectNoErrorPrinted() const {
    for (const CString& line : m_context.GetCommandPane()) EXPECT_EQ(line.Find(L"_Cmd"), 0) << line.GetString();
  }

  UTIL::GlobalObjects m_displayObjects;
  CheckItems m_startStoreys, m_startTypes;
};

TEST_F(DialogCommandsWindow, TheDisplaySettingShowsAndHidesByStoreyAndTypeAndStartsWithTheLastChoices) {
  Open("display_storeys.ifc");
  GetCurrentDbDatabaseIfc()->CreateVisualData({});
  m_context.ClearCommandPane();
  const std::vector<int> all = {kWall1, kSlab1, kWall2, kColumn, kBeam, kRoofSlab};
  ASSERT_EQ(Shown(), all);
  // The storey without a name is listed by its id and elevation; the roof's slab goes with the roof's storey.
  const wchar_t* nameless = L"#57 (elevation 9000)";
  const std::string types = "IfcBeam+ IfcColumn+ IfcRoof+ IfcSlab+ IfcWall+ IfcWallStandardCase+ ";

  const struct {
    const char* what;
    std::function<void()> before;  // a change of the model before the run
    std::vector<Change> changes;
    bool ok;
    std::string startStoreys, startTypes;
    std::vector<int> shown;
  } steps[] = {
      {"first run: everything checked; a storey hidden, and the storey without a name with the roof's part",
       {},
       {{true, L"First floor", false}, {true, nameless, false}},
       true,
       "#57 (elevation 9000)+ First floor+ Ground floor+ Ground floor+ Site+ ",
       types,
       {kWall1, kSlab1, kBeam}},
      {"the second run starts with the first's choices; the first of two storeys of one name rules both, and both "
       "start with its flag next time",
       {},
       {{true, L"Ground floor", false, 0}},
       true,
       "#57 (elevation 9000)- First floor- Ground floor+ Ground floor+ Site+ ",
       types,
       {}},
      {"the storeys shown again, the walls hidden (the subtype too) on every storey",
       {},
       {{true, L"Ground floor", true},
        {true, L"First floor", true},
        {true, nameless, true},
        {false, L"IfcWall", false}},
       true,
       "#57 (elevation 9000)- First floor- Ground floor- Ground floor- Site+ ",
       types,
       {kSlab1, kColumn, kBeam, kRoofSlab}},
      {"Cancel changes nothing",
       {},
       {{false, L"IfcWall", true}, {false, L"IfcBeam", false}},
       false,
       "#57 (elevation 9000)+ First floor+ Ground floor+ Ground floor+ Site+ ",
       "IfcBeam+ IfcColumn+ IfcRoof+ IfcSlab+ IfcWall- IfcWallStandardCase+ ",
       {kSlab1, kColumn, kBeam, kRoofSlab}},
      {"a renamed storey starts shown; the walls shown again only where their storey is",
       [&] { m_model->FindInstanceById(kFirstFloor)->SetStr(L"Name", L"Upper floor"); },
       {{true, L"Upper floor", false}, {false, L"IfcWall", true}},
       true,
       "#57 (elevation 9000)+ Ground floor+ Ground floor+ Site+ Upper floor+ ",
       "IfcBeam+ IfcColumn+ IfcRoof+ IfcSlab+ IfcWall- IfcWallStandardCase+ ",
       {kWall1, kSlab1, kBeam, kRoofSlab}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) step.before();
    DisplaySetting(step.changes, step.ok);
    EXPECT_EQ(Text(m_startStoreys), step.startStoreys);
    EXPECT_EQ(Text(m_startTypes), step.startTypes);
    EXPECT_EQ(Shown(), step.shown);
  }
  ExpectNoErrorPrinted();
}

// The header, add-in and panes commands open their dialogs over the model's header, the application's add-ins and
// the frame's panes (a context without a frame has none).
TEST_F(DialogCommandsWindow, TheHeaderAddInAndPanesCommandsShowTheirDialogs) {
  Open("display_storeys.ifc");
  m_context.ClearCommandPane();
  std::vector<std::wstring> shown;
  DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) {
    if (auto* headers = dynamic_cast<DlgHeaders*>(&dialog)) {
      shown.push_back(L"headers " + headers->GetEntities()->GetStringSelection().ToStdWstring());
    } else if (auto* addIns = dynamic_cast<DlgAddInMgr*>(&dialog)) {
      shown.push_back(L"add-ins " + std::to_wstring(addIns->GetList()->GetCount()));
    } else if (auto* panes = dynamic_cast<DlgDispDockPane*>(&dialog)) {
      shown.push_back(L"panes " + std::to_wstring(panes->GetList()->GetItemCount()));
    }
    return wxID_OK;
  });
  for (const wchar_t* command : {L"_CmdIfcHeaders", L"_CmdAddInManager", L"_CmdDispDocPane"}) Run(command);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"headers File_description", L"add-ins 1", L"panes 0"}));
  ExpectNoErrorPrinted();
}

// The version command without a model: the about dialog with its version line; the run ends at its OK.
TEST_F(DialogCommandsWindow, TheVersionCommandShowsTheAboutDialogWithoutAModel) {
  ASSERT_EQ(GetActiveVelaMVDoc(), nullptr);
  std::vector<std::wstring> shown;
  DLG::ModalAnswerScope scope([&](DLG::DlgCommon& dialog) {
    if (auto* about = dynamic_cast<CAboutDlg*>(&dialog)) {
      shown.push_back(L"about " + about->FindWindow(CAboutDlg::kIdTarget)->GetLabel().ToStdWstring());
      EXPECT_FALSE(about->FindWindow(CAboutDlg::kIdVersion)->GetLabel().IsEmpty());
    } else {
      shown.push_back(L"another dialog");
    }
    return dialog.PressButton(wxID_OK);
  });
  Run(L"_CmdVersionInfo");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(L"about ", 0), 0u);
  EXPECT_EQ(m_context.GetCommandPane(), std::vector<CString>{L"_CmdVersionInfo"}) << "nothing but the echo";
  EXPECT_EQ(m_mgr.GetCurrentCommand(), nullptr);
}

}  // namespace
