// The IFC dialogs in the running application: the instance explorer and the add-instance dialog opened by their
// command names typed in the command pane, what they show of the open model, an edit applied to the model through
// the main frame, and the instances added with undo.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/propgrid/manager.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "App/DlgAddInstance.h"
#include "App/DlgIFCExplore.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxText.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using IfcDialogsWindow = AppWindowTest;

// Acts on the modal dialog of the type once it shows, as the user would: a timer looks for it.
template <class Dialog>
class WhenShown {
 public:
  explicit WhenShown(std::function<void(Dialog&)> act) : m_act(std::move(act)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<Dialog*>(window);
        if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen()) continue;
        m_timer.Stop();
        ++m_shown;
        m_act(*dialog);
        return;
      }
    });
    m_timer.Start(100);
  }
  int Shown() const { return m_shown; }

 private:
  std::function<void(Dialog&)> m_act;
  wxTimer m_timer;
  int m_shown = 0;
};

// The live instances of the model by their own entity type, as the STEP layer holds them.
std::map<std::wstring, int> LiveCounts(STPIF::STPHelper* helper) {
  std::map<std::wstring, int> counts;
  for (const auto& [sdai, instance] : helper->GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted()) ++counts[instance->GetEntName().GetString()];
  }
  return counts;
}

// The bundled sample: a shared model such as duplex.ifc passes too, but its meshing takes minutes under the
// sanitizers.
TEST_F(IfcDialogsWindow, TheTypedExplorerListsEveryTypeWithItsLiveCountAndAppliesAnEditToTheModel) {
  ASSERT_NE(App().OnFileOpen(SampleHouse()), nullptr);
  // The names in ordinal order, as the explorer sorts them; each with its count of instances of exactly that type.
  std::vector<CString> expected;
  for (const auto& [name, count] : LiveCounts(GetSTPHelper())) {
    CString entry;
    entry.Format(L"%s(%d)", name.c_str(), count);
    expected.push_back(entry);
  }
  std::vector<CString> listed;
  CString file;
  STPIF::Instance* wall = nullptr;
  WhenShown<DlgIFCExplore> user([&](DlgIFCExplore& explorer) {
    listed = explorer.GetEntityTypeList();
    file = MFC::FromWx(explorer.GetFileNameEdit()->GetValue());
    // The wall's name edited in the grid reaches the model through the main frame on Apply.
    const auto entry =
        std::find_if(listed.begin(), listed.end(), [](const CString& text) { return text.Find(L"IfcWall(") == 0; });
    if (entry != listed.end()) {
      const int index = static_cast<int>(entry - listed.begin());
      explorer.GetChooser()->SetSelection(index);
      explorer.ShowType(index);
      auto* group = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(explorer.GetTopRow()->Item(0));
      if (group) {
        group->CreateSubItems();
        wall = static_cast<STPIF::Instance*>(MFC::GetPsetProperty(group)->GetData());
        for (unsigned i = 0; i < group->GetChildCount(); ++i) {
          if (group->Item(i)->GetLabel() != "Name") continue;
          explorer.GetManager()->GetGrid()->ChangePropertyValue(group->Item(i), wxString("Renamed in the explorer"));
          explorer.UpdateApplyButton();
          if (explorer.GetApplyButton()->IsEnabled()) explorer.Apply();
        }
      }
    }
    explorer.EndModal(wxID_CANCEL);
  });
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdIFCExplore");
  ASSERT_EQ(user.Shown(), 1);
  EXPECT_GT(expected.size(), 10u);
  EXPECT_EQ(listed, expected);
  EXPECT_NE(file.Find(L"SampleHouse.ifc"), -1);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->GetStr(L"Name"), CString(L"Renamed in the explorer"));
}

TEST_F(IfcDialogsWindow, TheTypedAddInstanceAddsTheInstancesAndUndoTakesThemBack) {
  ASSERT_NE(App().OnFileOpen(SampleHouse()), nullptr);
  STPIF::STPHelper* helper = GetSTPHelper();
  const int walls = LiveCounts(helper)[L"IfcWall"];
  WhenShown<DlgAddInstance> user([](DlgAddInstance& dialog) {
    dialog.GetChooser()->SetValue("ifcwall");
    dialog.GetCountEdit()->SetValue("3");
    dialog.OnOK();
  });
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdIFCAddInstance");
  ASSERT_EQ(user.Shown(), 1);
  EXPECT_EQ(LiveCounts(helper)[L"IfcWall"], walls + 3);
  // Undo typed takes them back (a user step ends at a mark; none was set since the model opened).
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdUndo");
  EXPECT_EQ(LiveCounts(helper)[L"IfcWall"], walls);
}

}  // namespace
}  // namespace SHELLTEST
