// The frame's own commands in the running program, their dialogs answered through the modal answerer: "Option"
// changes a display colour that the next frame of a view shows, "ChangeLangage" switches later texts to Japanese,
// "OpenHelpFile" hands the user manual to the desktop.
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <string>

#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "LibDlg/DlgCommon.h"
#include "LibDlg/DlgLang.h"
#include "LibDlg/DlgOption.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/PropertyGridCtrlForSysval.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Desktop.h"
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
