// The frame's own commands in the running program, their dialogs answered through the modal answerer: "Option"
// changes a display colour that the next frame of a view shows, "ChangeLangage" switches later texts to Japanese,
// "OpenHelpFile" hands the user manual to the desktop.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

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

// The row of the variable in whichever group's grid shows it, or null.
wxPGProperty* FindVariableRow(DLG::DlgOptionImp& dialog, const wchar_t* name, wxPropertyGrid** page) {
  std::vector<wxTreeItemId> items{dialog.GetTree()->GetRootItem()};
  while (!items.empty()) {
    const wxTreeItemId item = items.back();
    items.pop_back();
    if (const XMLIF::Element* group = dialog.GetGroup(item)) {
      if (MFC::PropertyGridCtrlForOptionDlg* grid = dialog.GetGrid(group)) {
        if (wxPGProperty* row = grid->FindItem(name)) {
          *page = grid->GetGrid();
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
