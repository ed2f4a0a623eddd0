// The frame's own commands in the running program, their dialogs answered through the modal answerer: "Option"
// changes a display colour that the next frame of a view shows, "ChangeLangage" switches later texts to Japanese,
// "OpenHelpFile" hands the user manual to the desktop.
#include <wx/aui/aui.h>  // first: the other AUI headers test wxUSE_AUI before they include anything
#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

#include "App/VelaAppAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "LibDlg/DlgCommon.h"
#include "LibDlg/DlgLang.h"
#include "LibDlg/DlgOption.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/PropertyGridCtrlForSysval.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Desktop.h"
#include "LibPlatform/Prompt.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

// Answers the modal runs of the dialogs for the life of the object.
using Answer = DLG::ModalAnswerScope;

// The row of the variable in whichever group's grid shows it, or null; the group's item of the tree in where.
wxPGProperty* FindVariableRow(DLG::DlgOptionImp& dialog, const wchar_t* name, wxPropertyGrid** page,
                              wxTreeItemId* where = nullptr) {
  std::vector<wxTreeItemId> items{dialog.GetTree()->GetRootItem()};
  while (!items.empty()) {
    const wxTreeItemId item = items.back();
    items.pop_back();
    if (const XMLIF::Element* group = dialog.GetGroup(item)) {
      if (MFC::PropertyGridCtrlForOptionDlg* grid = dialog.GetGrid(group)) {
        if (wxPGProperty* row = grid->FindItem(name)) {
          *page = grid->GetGrid();
          if (where) *where = item;
          return row;
        }
      }
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = dialog.GetTree()->GetFirstChild(item, cookie); child.IsOk();
         child = dialog.GetTree()->GetNextChild(item, cookie))
      items.push_back(child);
  }
  return nullptr;
}

class BuiltInDialogs : public AppWindowTest {
 protected:
  void TearDown() override {
    GLOBAL::SysValHelper::SetInt(L"Language", 0);
    AppWindowTest::TearDown();
  }
  VelaMVMainFrm& Frame() { return *App().GetMainFrame(); }
};

TEST_F(BuiltInDialogs, OptionChangesTheBackgroundThatTheNextFrameShows) {
  const int before = GLOBAL::SysValHelper::GetInt(L"ColorBackground");
  const bool info = GLOBAL::SysValHelper::GetBool(L"TextOpenGLInfoDisplay");
  GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  VelaMVView3D* view = View3DOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitForFrame(view));

  bool shown = false;
  {
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      auto* option = dynamic_cast<DLG::DlgOptionImp*>(&dialog);
      wxPropertyGrid* page = nullptr;
      wxPGProperty* row = option ? FindVariableRow(*option, L"ColorBackground", &page) : nullptr;
      if (!row) return wxID_CANCEL;
      shown = true;
      wxVariant colour;
      colour << wxColour(0x20, 0x40, 0x80);
      page->ChangePropertyValue(row, colour);
      return dialog.PressButton(wxID_OK);
    });
    Frame().RunCommand(L"Option");
  }
  EXPECT_TRUE(shown) << "no options dialog with the background colour";
  EXPECT_EQ(GLOBAL::SysValHelper::GetInt(L"ColorBackground"), 0x804020);  // 0x00BBGGRR
  ASSERT_TRUE(WaitForFrame(view));
  MFCTESTING::Pump(200);
  const wxImage picture = MFCTESTING::CaptureWindow(view->GetCanvas());
  ASSERT_TRUE(picture.IsOk());
  EXPECT_TRUE(MFCTESTING::ColoursNear(MFCTESTING::PixelAt(picture, picture.GetWidth() - 3, picture.GetHeight() - 3),
                                      0x204080, 8))
      << std::hex << MFCTESTING::PixelAt(picture, picture.GetWidth() - 3, picture.GetHeight() - 3);
  GLOBAL::SysValHelper::SetInt(L"ColorBackground", before);
  GLOBAL::SysValHelper::SetBool(L"TextOpenGLInfoDisplay", info);
}

// The pointer moved to the point in steps of at most two pixels, the events of each step handled before the next
// (until the window given moves, when one is given): a window manager's drag, as slow as wxAUI asks of one that
// docks a floating pane (it passes over position changes of more than three pixels).
void DragTo(wxUIActionSimulator& pointer, wxPoint from, const wxPoint& to, const wxWindow* follower = nullptr) {
  while (from != to) {
    from.x += std::clamp(to.x - from.x, -2, 2);
    from.y += std::clamp(to.y - from.y, -2, 2);
    const wxPoint before = follower ? follower->GetScreenPosition() : wxPoint();
    pointer.MouseMove(from);
    if (follower) {
      MFCTESTING::PumpUntil([&] { return follower->GetScreenPosition() != before; }, 2000);
    } else {
      MFCTESTING::Pump(10);
    }
  }
}

// A pane undocked by dragging its caption into the documents' area, then docked again at the bottom by dragging its
// floating window's title bar there, and the options dialog's integer and real editors opened: the toolkit says
// nothing on standard error all the while (the command pane's output printed a row of GTK and GDK criticals when it
// moved into its floating window; the spin buttons of the editors, asked to be lower than GTK draws them, printed
// a warning at every frame).
TEST_F(BuiltInDialogs, PanesUndockAndDockAndTheOptionEditorsOpenWithoutToolkitLines) {
  StandardErrorCapture errors;
  ASSERT_TRUE(errors.IsCapturing());
  VelaMVMainFrm& frame = Frame();
  frame.Raise();
  wxAuiManager& manager = frame.GetAuiManager();
  // Enough lines for the command pane's output to scroll: a new width lays them out and scrolls it anew.
  for (int line = 0; line < 60; ++line) frame.GetCommandPaneWnd()->Print(CString(L"a line of the command pane"));
  MFCTESTING::Pump(200);
  wxUIActionSimulator pointer;
  for (MFC::DockedPane* pane : std::vector<MFC::DockedPane*>{frame.GetCommandPaneWnd(), frame.GetTreeWnd()}) {
    wxWindow* window = pane->GetWindow();
    SCOPED_TRACE(std::string(manager.GetPane(window).name.utf8_str()));
    ASSERT_TRUE(manager.GetPane(window).IsDocked());
    const int dock = manager.GetPane(window).dock_direction;
    // The caption lies right above the pane's window.
    const int caption = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const wxPoint grip = window->GetScreenPosition() + wxPoint(30, -caption / 2);
    const wxRect documents = frame.GetClientWindow()->GetScreenRect();
    pointer.MouseMove(grip);
    MFCTESTING::Pump(50);
    pointer.MouseDown();
    MFCTESTING::Pump(50);
    DragTo(pointer, grip, documents.GetPosition() + wxPoint(documents.width / 3, documents.height / 3));
    pointer.MouseUp();
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return manager.GetPane(window).IsFloating(); }))
        << "the pane did not float";
    wxWindow* floating = manager.GetPane(window).frame;
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return floating->IsShownOnScreen(); }));
    MFCTESTING::Pump(200);

    // Its title bar dragged to the frame's edge on the pane's side.
    const wxPoint title = floating->GetScreenPosition() + wxPoint(40, 8);
    const wxRect inside = frame.GetClientRect();
    const wxPoint edge =
        frame.ClientToScreen(dock == wxAUI_DOCK_BOTTOM ? wxPoint(inside.width / 2, inside.height - 20)
                                                       : wxPoint(inside.width - 20, inside.height / 2));
    pointer.MouseMove(title);
    MFCTESTING::Pump(50);
    pointer.MouseDown();
    MFCTESTING::Pump(50);
    DragTo(pointer, title, edge, floating);
    pointer.MouseUp();
    EXPECT_TRUE(MFCTESTING::PumpUntil([&] { return manager.GetPane(window).IsDocked(); }))
        << "the floating pane did not dock again";
    EXPECT_EQ(manager.GetPane(window).dock_direction, dock);
    MFCTESTING::Pump(200);
  }

  bool opened = false;
  {
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      auto* option = dynamic_cast<DLG::DlgOptionImp*>(&dialog);
      if (!option) return wxID_CANCEL;
      dialog.Show();
      MFCTESTING::PumpUntil([&] { return dialog.IsShownOnScreen(); });
      for (const wchar_t* name : {L"DebugUnitTest_Int", L"DebugUnitTest_Real"}) {
        wxPropertyGrid* page = nullptr;
        wxTreeItemId item;
        wxPGProperty* row = FindVariableRow(*option, name, &page, &item);
        if (!row) return wxID_CANCEL;
        option->GetTree()->SelectItem(item);
        page->SelectProperty(row, true);
        MFCTESTING::PumpUntil([&] { return page->GetEditorControlSecondary() != nullptr; });
        opened = page->GetEditorControlSecondary() != nullptr && page->GetEditorControlSecondary()->IsShownOnScreen();
        MFCTESTING::Pump(300);
        if (!opened) break;
      }
      return dialog.PressButton(wxID_CANCEL);
    });
    frame.RunCommand(L"Option");
  }
  EXPECT_TRUE(opened) << "the spin editors of the options dialog did not open";
  errors.Restore();
  const std::string text = errors.Text();
  EXPECT_EQ(ToolkitLogLines(text), std::vector<std::string>()) << text;
}

TEST_F(BuiltInDialogs, ChangeLangageSwitchesLaterTextsToJapanese) {
  const CString english = GLOBAL::Global::GetMsgOfLibrary(L"GMSG_FILTER_IFC");
  PLATFORM::ScriptedPrompt prompt;  // the note that a restart completes the change
  prompt.Answer(IDOK);
  {
    Answer answer([&](DLG::DlgCommon& dialog) -> int {
      auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(DLG::DlgLangImp::kIdList));
      if (!list || list->GetCount() < 2) return wxID_CANCEL;
      list->SetSelection(1);
      return dialog.PressButton(wxID_OK);
    });
    Frame().RunCommand(L"ChangeLangage");
  }
  EXPECT_EQ(GLOBAL::SysValHelper::GetInt(L"Language"), 1);
  EXPECT_EQ(english, CString(L"IFC file (*.ifc)|*.ifc|"));
  EXPECT_EQ(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_FILTER_IFC"), CString(L"IFCファイル (*.ifc)|*.ifc|"));
}

// A change of the language tells the user that the rest follows at the next start (the definitions' message);
// the dialog closed on the same language, or cancelled, says nothing. In Japanese the texts the definitions have
// in Japanese are used: the status text, the status bar's Cancel of a new frame, the message boxes' Cancel.
TEST_F(BuiltInDialogs, ALanguageChangeSaysARestartIsNeededAndJapaneseTextsAreUsed) {
  PLATFORM::ScriptedPrompt prompt;
  const auto choose = [&](int language, int button) {
    const DLG::ModalAnswerScope answer([&](DLG::DlgCommon& dialog) -> int {
      auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(DLG::DlgLangImp::kIdList));
      if (list) list->SetSelection(language);
      return dialog.PressButton(button);
    });
    Frame().RunCommand(L"ChangeLangage");
  };
  choose(0, wxID_OK);
  EXPECT_TRUE(prompt.GetAsked().empty()) << "the same language";
  choose(1, wxID_CANCEL);
  EXPECT_TRUE(prompt.GetAsked().empty()) << "cancelled";
  prompt.Answer(IDOK);
  choose(1, wxID_OK);
  ASSERT_EQ(prompt.GetAsked().size(), 1u);
  EXPECT_EQ(prompt.GetAsked()[0].text,
            CString(L"Language settings will be changed at the next startup absolutely. Please restart this "
                    L"application."));
  EXPECT_EQ(GetReadyText(), CString(L"準備完了"));
  auto* bar = new MFC::RibbonStatusBar(&Frame());
  EXPECT_EQ(MFC::FromWx(bar->GetCancelButton()->GetLabel()), CString(L"キャンセル"));
  bar->Destroy();
  wxMessageDialog box(&Frame(), "text", "", wxYES_NO | wxCANCEL);
  MFC::WxPrompt::SetButtonLabels(box, MB_YESNOCANCEL);
  EXPECT_EQ(MFC::FromWx(box.GetCancelLabel()), CString(L"キャンセル"));
  EXPECT_EQ(MFC::FromWx(box.GetYesLabel()), CString(L"はい"));
  EXPECT_EQ(MFC::FromWx(box.GetNoLabel()), CString(L"いいえ"));
  prompt.Answer(IDOK);
  choose(0, wxID_OK);
  EXPECT_EQ(prompt.GetAsked().size(), 2u) << "back to English: told again";
  EXPECT_EQ(GetReadyText(), CString(L"Ready"));
}

TEST_F(BuiltInDialogs, OpenHelpFileHandsTheUserManualToTheDesktop) {
  std::vector<std::string> launched;
  PLATFORM::DesktopLauncher previous =
      PLATFORM::SetDesktopLauncher([&launched](const std::string& uri) { launched.push_back(uri); });
  Frame().RunCommand(L"OpenHelpFile");
  PLATFORM::SetDesktopLauncher(previous);
  ASSERT_EQ(launched.size(), 1u);
  const std::string prefix = "file://";
  ASSERT_EQ(launched[0].rfind(prefix, 0), 0u) << launched[0];
  const std::filesystem::path manual(launched[0].substr(prefix.size()));
  EXPECT_EQ(manual.filename(), "UserManual.html");
  EXPECT_TRUE(std::filesystem::is_regular_file(manual)) << manual;
}

}  // namespace
}  // namespace SHELLTEST
