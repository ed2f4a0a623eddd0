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
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/AttrAggr.h"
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

// Each action of the explorer is a step of its own: two Removes, each on another point's coordinates, are taken
// back one by one; after a Remove the list shows exactly the elements left (no blank row).
TEST_F(IfcDialogsWindow, EachExplorerActionIsOneUndoStep) {
  ASSERT_NE(App().OnFileOpen(SampleHouse()), nullptr);
  std::vector<STPIF::Instance*> points;
  std::vector<unsigned> rowsLeft;
  WhenShown<DlgIFCExplore> user([&](DlgIFCExplore& explorer) {
    const std::vector<CString>& types = explorer.GetEntityTypeList();
    const auto entry = std::find_if(types.begin(), types.end(),
                                    [](const CString& text) { return text.Find(L"IfcCartesianPoint(") == 0; });
    if (entry == types.end()) {
      explorer.EndModal(wxID_CANCEL);
      return;
    }
    const int index = static_cast<int>(entry - types.begin());
    // The coordinates' list row of the type's n-th instance (its rows made); null when none.
    const auto coordinates = [&](unsigned n, STPIF::Instance** point) -> wxPGProperty* {
      auto* top = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(explorer.GetTopRow());
      if (!top) return nullptr;
      top->CreateSubItems();
      if (top->GetChildCount() <= n) return nullptr;
      auto* instance = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(top->Item(n));
      if (!instance) return nullptr;
      instance->CreateSubItems();
      *point = static_cast<STPIF::Instance*>(MFC::GetPsetProperty(instance)->GetData());
      for (unsigned i = 0; i < instance->GetChildCount(); ++i) {
        if (!instance->Item(i)->GetLabel().StartsWith("Coordinates")) continue;
        if (auto* list = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(instance->Item(i))) list->CreateSubItems();
        return instance->Item(i);
      }
      return nullptr;
    };
    for (unsigned n = 0; n < 2; ++n) {
      explorer.GetChooser()->SetSelection(index);
      explorer.ShowType(index);
      STPIF::Instance* point = nullptr;
      wxPGProperty* list = coordinates(n, &point);
      if (!list || list->GetChildCount() < 2) break;
      points.push_back(point);
      explorer.GetManager()->GetGrid()->SelectProperty(list->Item(0));
      std::map<unsigned, MFC::CommandRecord> menu;
      menu[1u].name = L"_CmdPropertyGridGroupPropertyRemoveFromTheList";
      menu[1u].params.push_back(new PSET::PropertyPtr(nullptr, L"wnd", &explorer));
      explorer.SetContextCommands(&menu);
      explorer.RunContextCommand(1u);
      explorer.SetContextCommands(nullptr);
      for (PSET::Property* param : menu[1u].params) delete param;
      // The list as the grid shows it after the Remove.
      STPIF::Instance* again = nullptr;
      wxPGProperty* after = coordinates(n, &again);
      rowsLeft.push_back(after && again == point ? after->GetChildCount() : 0u);
    }
    explorer.EndModal(wxID_CANCEL);
  });
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdIFCExplore");
  ASSERT_EQ(user.Shown(), 1);
  ASSERT_EQ(points.size(), 2u);
  const auto count = [](STPIF::Instance* point) {
    return point->GetAttrAggr(L"Coordinates")->GetValuesAsReal().size();
  };
  const size_t first = count(points[0]);
  const size_t second = count(points[1]);
  EXPECT_EQ(rowsLeft, (std::vector<unsigned>{static_cast<unsigned>(first), static_cast<unsigned>(second)}))
      << "the list shows exactly the elements left";
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdUndo");
  EXPECT_EQ(count(points[1]), second + 1) << "the second Remove is taken back";
  EXPECT_EQ(count(points[0]), first) << "the first stays removed";
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdUndo");
  EXPECT_EQ(count(points[0]), first + 1);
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

// A count below 1 typed into the count and OK clicked (the click takes the focus from the count first): OK refuses it
// with the count's message, as it refuses a bad name, the dialog stays open and nothing is added; a count in range
// typed then adds that many.
TEST_F(IfcDialogsWindow, ACountBelowOneTypedIsRefusedAtOkAndNothingIsAdded) {
  ASSERT_NE(App().OnFileOpen(SampleHouse()), nullptr);
  STPIF::STPHelper* helper = GetSTPHelper();
  const std::size_t live = helper->GetDataInstMgr()->GetLiveCount();
  const auto cartesianPoints = LiveCounts(helper)[L"IfcCartesianPoint"];
  PLATFORM::ScriptedPrompt prompt;
  prompt.Answer(IDOK);
  prompt.Answer(IDOK);
  std::vector<bool> openAfterOk;
  WhenShown<DlgAddInstance> user([&](DlgAddInstance& dialog) {
    dialog.GetChooser()->SetValue("IfcCartesianPoint");
    for (const char* typed : {"0", ""}) {
      dialog.GetCountEdit()->SetValue(typed);
      wxFocusEvent leaving(wxEVT_KILL_FOCUS, dialog.GetCountEdit()->GetId());
      leaving.SetEventObject(dialog.GetCountEdit());
      dialog.GetCountEdit()->GetEventHandler()->ProcessEvent(leaving);
      dialog.OnOK();
      openAfterOk.push_back(dialog.IsModal());
    }
    dialog.GetCountEdit()->SetValue("2");
    dialog.OnOK();
  });
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdIFCAddInstance");
  ASSERT_EQ(user.Shown(), 1);
  EXPECT_EQ(openAfterOk, (std::vector<bool>{true, true}));
  std::string askedTexts;
  for (const auto& asked : prompt.GetAsked()) askedTexts += PLATFORM::WideToUtf8(asked.text.View()) + "\n";
  ASSERT_EQ(prompt.GetAsked().size(), 2u) << askedTexts;
  for (const auto& asked : prompt.GetAsked()) EXPECT_EQ(asked.text, DlgAddInstanceLogic::CountRefusal());
  EXPECT_EQ(LiveCounts(helper)[L"IfcCartesianPoint"], cartesianPoints + 2);
  EXPECT_EQ(helper->GetDataInstMgr()->GetLiveCount(), live + 2);
  App().GetMainFrame()->CommandPromptWndIF_OnEnter(L"_CmdUndo");
  EXPECT_EQ(helper->GetDataInstMgr()->GetLiveCount(), live);
}

}  // namespace
}  // namespace SHELLTEST
