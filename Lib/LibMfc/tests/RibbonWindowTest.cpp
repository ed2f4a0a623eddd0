// The ribbon of the application's GUI definition in the main frame, on a display: its four categories above the
// views, buttons and lists that reach the frame's command routing with their ids, the application button's menu
// (its items, the recent files and Exit) opened by a click or Alt+F, FileOpen from that menu reaching the open
// handler, and a screenshot.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "GetAppResources.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/RibbonApplicationButton.h"
#include "LibMfc/RibbonBuilder.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/TextConv.h"

namespace {

using namespace MFCTEST;
using MFCTESTING::PumpUntil;

// The key of the application's definition in the test.
const int kApp = 0;

// A main frame that records the command names its routing runs before it runs them.
class RoutingFrame : public MFC::MFCMainFrameMDI {
 public:
  using MFC::MFCMainFrameMDI::MFCMainFrameMDI;
  void RunCommand(const CString& name) override {
    m_names.push_back(name);
    if (name.CompareNoCase(L"FileOpen") == 0) MFC::MFCMainFrameMDI::RunCommand(name);
  }
  std::vector<CString> m_names;
};

// One entry of a menu as text: "item <id> <label>", "separator", "submenu <label> <entries>|...".
std::vector<std::string> Entries(const wxMenu& menu) {
  std::vector<std::string> entries;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSeparator()) {
      entries.push_back("separator");
    } else if (item->IsSubMenu()) {
      std::string line = "submenu " + item->GetItemLabel().ToStdString(wxConvUTF8);
      for (const wxMenuItem* sub : item->GetSubMenu()->GetMenuItems())
        line += " | " + sub->GetItemLabelText().ToStdString(wxConvUTF8);
      entries.push_back(line);
    } else {
      entries.push_back("item " + std::to_string(item->GetId()) + " " + item->GetItemLabel().ToStdString(wxConvUTF8) +
                        (item->GetBitmap().IsOk() ? " (picture)" : ""));
    }
  }
  return entries;
}

class RibbonWindow : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    UTIL::RegisterResources(GetAppResources());
    m_global.Get().m_pGuiDef->AddXmlDef(&kApp, XMLIF::ReadFromXmlStr(UTIL::GetText(299).GetString()));
    m_previousNextId = MFC::g_nNextCommandId;
  }
  void TearDown() override {
    FrameFixture::TearDown();
    MFC::g_nNextCommandId = m_previousNextId;
  }
  RoutingFrame* MakeFrame() {
    auto* frame = new RoutingFrame(&m_owner, true, true, true, nullptr, nullptr);
    frame->SetGuiDefinitionKey(&kApp);
    EXPECT_TRUE(frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(1000, 700)));
    return ShowFrame(frame);
  }
  // The id of the first command of that name in the frame's map (0: none).
  static unsigned IdOf(MFC::MFCMainFrameMDI* frame, const wchar_t* name, unsigned after = 0) {
    for (const auto& [id, record] : frame->GetCommandMap())
      if (id > after && record.name == name) return id;
    return 0;
  }

  int m_previousNextId = 0;
};

TEST_F(RibbonWindow, ShowsTheFourCategoriesAboveTheViews) {
  RoutingFrame* frame = MakeFrame();
  wxRibbonBar* ribbon = frame->GetRibbonBar();
  ASSERT_NE(ribbon, nullptr);
  std::vector<std::string> labels;
  for (size_t i = 0; i < ribbon->GetPageCount(); ++i)
    labels.push_back(ribbon->GetPage(i)->GetLabel().ToStdString(wxConvUTF8));
  EXPECT_EQ(labels, (std::vector<std::string>{"Home", "View", "IFC", "Option"}));
  EXPECT_TRUE(ribbon->IsShownOnScreen());
  EXPECT_LT(ribbon->GetScreenRect().GetBottom(), frame->GetClientWindow()->GetScreenRect().y);
  EXPECT_GT(ribbon->GetSize().y, 60);
  // The application button sits left of the tab row, with its tooltip.
  MFC::RibbonApplicationButton* button = frame->GetApplicationButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsShownOnScreen());
  EXPECT_EQ(button->GetToolTipText(), wxString::FromUTF8("ファイル"));
  EXPECT_LT(button->GetScreenRect().GetRight(), ribbon->GetPage(0)->GetScreenRect().x + 60);
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(frame),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/main_frame_ribbon.png"));
  // The View page's first panel holds its three lists, without labels, side by side.
  std::vector<wxChoice*> lists;
  for (wxWindow* child : ribbon->GetPage(1)->GetChildren().front()->GetChildren())
    if (auto* list = dynamic_cast<wxChoice*>(child)) lists.push_back(list);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_LT(lists[0]->GetRect().GetRight(), lists[1]->GetRect().x);
  EXPECT_LT(lists[1]->GetRect().GetRight(), lists[2]->GetRect().x);
}

TEST_F(RibbonWindow, AButtonClickAndAListSelectionReachTheCommandRouting) {
  RoutingFrame* frame = MakeFrame();
  // The first "FileNew" is the application menu's; the ribbon's own comes after.
  const unsigned menuNew = IdOf(frame, L"FileNew");
  const unsigned ribbonNew = IdOf(frame, L"FileNew", menuNew);
  ASSERT_GT(ribbonNew, menuNew);
  auto* bar = dynamic_cast<wxRibbonButtonBar*>(static_cast<wxWindow*>(frame->GetCommandMap().at(ribbonNew).element));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetItemById(static_cast<int>(ribbonNew)), nullptr);
  wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, static_cast<int>(ribbonNew), bar);
  click.SetEventObject(bar);
  bar->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(frame->m_names, std::vector<CString>{L"FileNew"});

  const unsigned viewChange = IdOf(frame, L"_CmdViewChange");
  auto* choice = dynamic_cast<wxChoice*>(static_cast<wxWindow*>(frame->GetCommandMap().at(viewChange).element));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->GetId(), static_cast<int>(viewChange));
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(choice->GetString(2), "+X");
  choice->SetSelection(2);
  wxCommandEvent selected(wxEVT_CHOICE, choice->GetId());
  selected.SetEventObject(choice);
  selected.SetInt(2);
  choice->GetEventHandler()->ProcessEvent(selected);
  EXPECT_EQ(frame->m_names, (std::vector<CString>{L"FileNew", L"_CmdViewChange"}));
  // The command finds the selected index in its parameter.
  auto* index = dynamic_cast<PSET::PropertyInt*>(frame->GetCommandMap().at(viewChange).params.at(0));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetValue(), 2);
}

TEST_F(RibbonWindow, TheApplicationMenuListsItsItemsTheRecentFilesAndExit) {
  RoutingFrame* frame = MakeFrame();
  m_manager->GetFileHistory()->AddFileToHistory("/models/hall.ifc");
  std::vector<std::string> shown;
  frame->SetMenuPopup([&](wxWindow* window, wxMenu& menu, const wxPoint&) {
    EXPECT_EQ(window, frame->GetApplicationButton());
    shown = Entries(menu);
    return wxID_NONE;
  });
  // Alt+F opens it, as the button's key tip does.
  wxKeyEvent altF(wxEVT_CHAR_HOOK);
  altF.m_keyCode = 'F';
  altF.m_altDown = true;
  frame->GetEventHandler()->ProcessEvent(altF);
  ASSERT_FALSE(shown.empty());
  const unsigned open = IdOf(frame, L"FileOpen");
  EXPECT_EQ(shown.front(), "item " + std::to_string(IdOf(frame, L"FileNew")) + " New(&N) (picture)");
  EXPECT_EQ(shown[1], "item " + std::to_string(open) + " Open(&O) (picture)");
  EXPECT_EQ(shown[4], "separator");
  EXPECT_EQ(shown[shown.size() - 2], "submenu Recent files(&F) | 1 /models/hall.ifc");
  EXPECT_EQ(shown.back(), "item " + std::to_string(wxID_EXIT) + " Exit(&E) (picture)");
  EXPECT_TRUE(frame->m_names.empty());
  // A click on the button opens it too.
  shown.clear();
  wxCommandEvent click(wxEVT_BUTTON, frame->GetApplicationButton()->GetId());
  click.SetEventObject(frame->GetApplicationButton());
  frame->GetApplicationButton()->GetEventHandler()->ProcessEvent(click);
  EXPECT_FALSE(shown.empty());
}

TEST_F(RibbonWindow, FileOpenFromTheApplicationMenuReachesTheOpenHandler) {
  RoutingFrame* frame = MakeFrame();
  AddTemplate(wxCLASSINFO(MFC::MFCView));
  ScriptFileToOpen();
  const unsigned open = IdOf(frame, L"FileOpen");
  frame->SetMenuPopup([&](wxWindow*, wxMenu& menu, const wxPoint&) {
    EXPECT_NE(menu.FindItem(static_cast<int>(open)), nullptr);
    return static_cast<int>(open);
  });
  frame->OpenApplicationMenu();
  EXPECT_EQ(frame->m_names, std::vector<CString>{L"FileOpen"});
  EXPECT_EQ(m_manager->m_asked, 1);
  EXPECT_TRUE(PumpUntil([this] { return m_manager->GetDocumentsVector().size() == 1; }));
}

}  // namespace
