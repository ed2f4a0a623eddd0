// The instance explorer and the picker on the screen with a recording owner: the type list and its groups, Apply,
// the remembered type after a context-menu command, the grid's size, the picker's choice; the add-instance dialog's
// keys; screenshots of each.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "App/DlgAddInstance.h"
#include "App/DlgIFCExplore.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "DialogsTestSupport.h"
#include "DialogsWindowTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

using namespace DLGTEST;

// An owner that records what the explorer hands it.
class RecordingOwner : public MFC::DocPanePropertiesIF {
 public:
  bool DocPanePropertiesIF_OnContextMenu(wxWindow*, const wxPoint&, wxPGProperty*) override {
    ++m_menus;
    return true;
  }
  // The prefix marks the text as the owner's: a row labelled Name yields "about Name", so a test
  // can tell that a help string came from here.
  CString DocPanePropertiesIF_GetDescription(wxPGProperty* item) override {
    return L"about " + MFC::FromWx(item->GetLabel());
  }
  bool DocPanePropertiesIF_OnPropertyChanged(wxPGProperty*) override { return true; }
  // Each call adds one entry, even for an empty list, so the outer size counts the calls and the
  // inner vector holds the rows handed over. The rows belong to the grid; compare the pointers
  // while the dialog still exists.
  void DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) override { m_applied.push_back(items); }
  std::vector<PSET::PropertySet*> DocPanePropertiesIF_GetPropertySets(const std::vector<PSET::PropertySet*>&) override {
    return {};
  }
  int m_menus = 0;
  std::vector<std::vector<wxPGProperty*>> m_applied;
};

class ExplorerWindow : public DialogWindowTest {
 protected:
  static std::vector<CString> Labels(wxPGProperty* parent) {
    std::vector<CString> labels;
    for (unsigned i = 0; i < parent->GetChildCount(); ++i) labels.push_back(MFC::FromWx(parent->Item(i)->GetLabel()));
    return labels;
  }
  // The entry has to match in full, with its count: L"IfcSite(2)" is found while two sites are
  // counted, whereas L"IfcSite" alone gives -1. A lookup therefore also pins the number of
  // instances in the model.
  static int IndexOf(const DlgIFCExplore& dialog, const wchar_t* entry) {
    const auto& entries = dialog.GetEntityTypeList();
    const auto found = std::find(entries.begin(), entries.end(), CString(entry));
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
  }
  // Stands in for a user's choice: setting a selection in wxWidgets sends no event, so ShowType
  // has to be called for the grid to follow. The ASSERT leaves this helper and not the test, whose
  // body goes on after a missing entry.
  static void Choose(DlgIFCExplore& dialog, const wchar_t* entry) {
    const int index = IndexOf(dialog, entry);
    ASSERT_GE(index, 0) << PLATFORM::WideToUtf8(std::wstring(entry));
    dialog.GetChooser()->SetSelection(index);
    dialog.ShowType(index);
  }

  RecordingOwner m_owner;
};

TEST_F(ExplorerWindow, ListsTheTypesAndShowsTheFirstWithItsInstancesCollapsed) {
  DlgIFCExplore dialog(&m_owner);
  RunModal(dialog, [&] {
    EXPECT_EQ(MFC::FromWx(dialog.GetTitle()), CString(L"Ifc Explore"));
    EXPECT_EQ(dialog.GetEntityTypeList().front(), CString(L"IfcAxis2Placement3D(1)"));
    EXPECT_EQ(dialog.GetChooser()->GetCount(), dialog.GetEntityTypeList().size());
    EXPECT_EQ(dialog.GetChooser()->GetSelection(), 0);
    EXPECT_NE(MFC::FromWx(dialog.GetFileNameEdit()->GetValue()).Find(L"explore.ifc"), -1);
    EXPECT_FALSE(dialog.GetApplyButton()->IsEnabled());
    EXPECT_TRUE(dialog.GetAddInstanceButton()->IsEnabled());
    // A type's group holds its own and its subtypes' instances.
    Choose(dialog, L"IfcWall(1)");
    wxPGProperty* top = dialog.GetTopRow();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(MFC::FromWx(top->GetLabel()), CString(L"IfcWall(1)"));
    // The entry counts 1 while three rows hang under it, so its number leaves out the subtypes'
    // instances. Each row label holds the position in the group, from 0, and the instance's id:
    // the second row is IfcWall(1) with #21.
    EXPECT_EQ(Labels(top), (std::vector<CString>{L"IfcWall(0)   #20", L"IfcWall(1)   #21", L"IfcWall(2)   #22"}));
    EXPECT_FALSE(top->Item(0)->IsExpanded());
    EXPECT_EQ(dialog.PropertyGridSubIF_GetStartForExpand(), -1);
    EXPECT_EQ(dialog.GetProgressBar()->GetValue(), 0);
  });
}

TEST_F(ExplorerWindow, AModelWithoutInstancesShowsNothingToApply) {
  STPIF::STPHelper* helper = GetSTPHelper();
  std::vector<STPIF::Instance*> all;
  for (const auto& [sdai, instance] : helper->GetDataInstMgr()->GetInstances())
    if (instance && !instance->IsDeleted()) all.push_back(instance);
  helper->DeleteInstances(all);
  DlgIFCExplore dialog(&m_owner);
  RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetChooser()->GetCount(), 0u);
    EXPECT_EQ(dialog.GetTopRow(), nullptr);
    EXPECT_FALSE(dialog.GetApplyButton()->IsEnabled());
    // Called directly, past the disabled button: with no top row, Apply has to return without
    // calling the owner. An empty m_applied proves that there was no call, since even a call with
    // an empty list would add an entry.
    dialog.Apply();
    EXPECT_TRUE(m_owner.m_applied.empty());
  });
}

TEST_F(ExplorerWindow, ApplyHandsExactlyTheModifiedRowsToTheOwner) {
  DlgIFCExplore dialog(&m_owner);
  RunModal(dialog, [&] {
    Choose(dialog, L"IfcSite(2)");
    wxPropertyGrid* grid = dialog.GetManager()->GetGrid();
    wxPGProperty* site = dialog.GetTopRow()->Item(0);
    grid->Expand(site);
    MFC::ExpandPropertyTree(site, true);
    wxPGProperty* name = nullptr;
    // The search runs to the end without a break: if rows deeper in the tree are also labelled
    // Name, the last one collected wins.
    for (wxPGProperty* row : MFC::CollectSubItems(site))
      if (row->GetLabel() == "Name") name = row;
    ASSERT_NE(name, nullptr);
    // ChangePropertyValue acts like an edit by the user: it validates the value and sends the
    // grid's change event, which a plain SetPropertyValue would not do.
    grid->ChangePropertyValue(name, wxString("Renamed"));
    dialog.UpdateApplyButton();
    EXPECT_TRUE(dialog.GetApplyButton()->IsEnabled());
    Press(&dialog, DlgIFCExplore::kIdApply);
    ASSERT_EQ(m_owner.m_applied.size(), 1u);
    EXPECT_EQ(m_owner.m_applied[0], (std::vector<wxPGProperty*>{name}));
    // A selected row gets the owner's description.
    grid->SelectProperty(name, false);
    dialog.OnGridSelectionChanged(name);
    EXPECT_EQ(MFC::FromWx(name->GetHelpString()), CString(L"about Name"));
  });
}

// Escape while a cell is edited ends that edit only; Close (and Escape, the close box) with an edit not applied
// asks first: Cancel stays, No closes without applying.
TEST_F(ExplorerWindow, EscapeEndsOnlyACellsEditAndClosingWithEditsAsks) {
  DlgIFCExplore dialog(&m_owner);
  // Sends Escape to the given window's handler. A char hook event travels up through the parents
  // until one handles it, so starting at the cell's editor gives the grid and the dialog their
  // turn. The pump lets posted work take effect before the checks.
  const auto escape = [&](wxWindow* from) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(from);
    from->GetEventHandler()->ProcessEvent(key);
    MFCTESTING::Pump(50);
  };
  const int code = RunModal(dialog, [&] {
    Choose(dialog, L"IfcSite(2)");
    wxPropertyGrid* grid = dialog.GetManager()->GetGrid();
    wxPGProperty* site = dialog.GetTopRow()->Item(0);
    grid->Expand(site);
    MFC::ExpandPropertyTree(site, true);
    wxPGProperty* name = nullptr;
    for (wxPGProperty* row : MFC::CollectSubItems(site))
      if (row->GetLabel() == "Name") name = row;
    ASSERT_NE(name, nullptr);
    grid->SelectProperty(name, true);
    // The editor gets its focus through the event loop, so the test waits until the dialog reports
    // the edit. The ASSERT after it protects the next step, because the editor control is null
    // when no cell is open.
    MFCTESTING::PumpUntil([&] { return dialog.IsEditingACell(); });
    ASSERT_TRUE(dialog.IsEditingACell()) << "the cell is being edited";
    escape(grid->GetEditorControl());
    EXPECT_TRUE(dialog.IsModal()) << "Escape ended the cell's edit only";

    grid->ChangePropertyValue(name, wxString("Renamed"));
    dialog.UpdateApplyButton();
    ASSERT_TRUE(dialog.HasPendingEdits());
    // While a cell counts as being edited, Escape ends that edit and does not lead to the
    // question. Moving the focus to the Close button takes the dialog out of that state before the
    // closing attempts.
    dialog.GetCloseButton()->SetFocus();
    MFCTESTING::PumpUntil([&] { return !dialog.IsEditingACell(); });
    // The question is asked while the press is being processed, so its answer has to be set
    // beforehand. Each attempt sets one answer: Cancel for the button, Cancel for Escape, and No
    // last because it ends the dialog.
    m_context->GetPrompt().Answer(IDCANCEL);
    Press(&dialog, wxID_CANCEL);
    EXPECT_TRUE(dialog.IsModal()) << "Cancel stays";
    m_context->GetPrompt().Answer(IDCANCEL);
    escape(&dialog);
    EXPECT_TRUE(dialog.IsModal()) << "Escape asks as Close does";
    m_context->GetPrompt().Answer(IDNO);
    Press(&dialog, wxID_CANCEL);
  });
  EXPECT_EQ(code, wxID_CANCEL);
  const auto& asked = m_context->GetPrompt().GetAsked();
  ASSERT_EQ(asked.size(), 3u);
  for (const auto& question : asked)
    EXPECT_EQ(question.text, CString(L"The information is modified. Do you want to modify?"));
  EXPECT_TRUE(m_owner.m_applied.empty()) << "No applies nothing";
}

TEST_F(ExplorerWindow, AContextCommandRunsByItsIdAndTheRememberedTypeComesBack) {
  // The table and its parameters belong to the test. The dialog is given a pointer to the table,
  // so the table is declared before the dialog, and the parameters are deleted after the modal
  // run.
  std::map<unsigned, MFC::CommandRecord> commands;
  commands[9500].name = L"_CmdPropertyGridGroupPropertyNew";
  commands[9500].params.push_back(new PSET::PropertyInt(nullptr, L"id", 3));
  CString ranWith;
  m_context->m_commandHandler = [&](const CString& name, std::vector<PSET::Property*>& params) {
    ranWith = name;
    if (params.size() == 1) ranWith += L" " + params[0]->GetName();
  };
  DlgIFCExplore dialog(&m_owner);
  dialog.SetContextCommands(&commands);
  RunModal(dialog, [&] {
    Choose(dialog, L"IfcSite(2)");
    dialog.RunContextCommand(9500);  // above 9000: still the owner's menu
    EXPECT_EQ(ranWith, CString(L"_CmdPropertyGridGroupPropertyNew id"));
    // Remembered without the count, which a command can change by adding or deleting instances;
    // "IfcSite(2)" would then match no entry.
    EXPECT_EQ(dialog.GetRememberedType(), CString(L"IfcSite"));
    dialog.RunContextCommand(4242);  // not in the table: nothing
    EXPECT_EQ(m_context->m_commandsRun.size(), 1u);
    // The grid is refreshed as the editing operations do: the remembered type is shown again.
    dialog.PropertyGridSubIF_ShowInstance(nullptr);
    EXPECT_EQ(dialog.GetChooser()->GetSelection(), IndexOf(dialog, L"IfcSite(2)"));
    EXPECT_EQ(MFC::FromWx(dialog.GetTopRow()->GetLabel()), CString(L"IfcSite(2)"));
  });
  for (PSET::Property* param : commands[9500].params) delete param;
}

TEST_F(ExplorerWindow, ACancelledContextCommandPrintsTheCancelAndTheExplorerStays) {
  std::map<unsigned, MFC::CommandRecord> commands;
  commands[7001].name = L"_CmdPropertyGridGroupPropertyChangeSelectType";
  // Throws as a command does when the user cancels it. RunContextCommand has to deal with this
  // itself; otherwise the exception would leave the lambda below and its checks would not be
  // reached.
  m_context->m_commandHandler = [](const CString&, std::vector<PSET::Property*>&) { throw VelaExceptionCanceled(); };
  DlgIFCExplore dialog(&m_owner);
  dialog.SetContextCommands(&commands);
  RunModal(dialog, [&] {
    dialog.RunContextCommand(7001);
    EXPECT_TRUE(dialog.IsModal());
    // The cancel message is the last line the command pane got.
    const CString pane = m_context->GetCommandPaneText();
    // Cuts out the text after the last line break. Without a line break ReverseFind gives -1, so
    // Mid starts at 0 and the whole text is compared.
    EXPECT_EQ(pane.Mid(pane.ReverseFind(L'\n') + 1), CString(L"*Cancel*"));
  });
}

TEST_F(ExplorerWindow, TheGridKeepsItsMarginsWhenTheDialogIsResized) {
  DlgIFCExplore dialog(&m_owner);
  RunModal(dialog, [&] {
    dialog.SetClientSize(900, 700);
    MFCTESTING::Pump(50);
    // The margins take 50 across and 150 down: 900 by 700 leaves 850 by 550 for the grid, and 700
    // by 520 leaves 650 by 370. The smaller second size checks that the grid also shrinks.
    EXPECT_EQ(dialog.GetManager()->GetSize(), wxSize(900 - 50, 700 - 150));
    dialog.SetClientSize(700, 520);
    MFCTESTING::Pump(50);
    EXPECT_EQ(dialog.GetManager()->GetSize(), wxSize(700 - 50, 520 - 150));
  });
}

TEST_F(ExplorerWindow, NoModelKeepsTheExplorerFromShowing) {
  m_context->CloseDocument(m_context->GetActiveVelaMVDoc());
  DlgIFCExplore dialog(&m_owner);
  // DoModal is called directly and not through RunModal, because the refusal comes before the
  // dialog shows. The constructor has to cope with having no model; the error comes from DoModal.
  EXPECT_EQ(ErrorOf([&] { dialog.DoModal(); }), CString(L"Open a ifc file."));
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ExplorerWindow, ThePickerChoosesOnlyInstanceRows) {
  DlgIFCExploreSelect dialog({L"IfcBuilding"});
  const int code = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetEntityTypeList(), (std::vector<CString>{L"IfcBuilding(2)"}));
    EXPECT_EQ(dialog.GetApplyButton()->GetLabel(), "Select");
    EXPECT_FALSE(dialog.GetAddInstanceButton()->IsEnabled());
    wxPGProperty* group = dialog.GetTopRow();
    dialog.OnGridSelectionChanged(group);
    EXPECT_FALSE(dialog.GetApplyButton()->IsEnabled());
    wxPGProperty* second = group->Item(1);
    MFC::ExpandPropertyTree(second, true);
    dialog.OnGridSelectionChanged(second->Item(0));  // an attribute row
    EXPECT_FALSE(dialog.GetApplyButton()->IsEnabled());
    dialog.Apply();  // Enter without a choice does nothing
    EXPECT_TRUE(dialog.IsModal());
    dialog.OnGridSelectionChanged(second);
    EXPECT_TRUE(dialog.GetApplyButton()->IsEnabled());
    Press(&dialog, DlgIFCExplore::kIdApply);
  });
  EXPECT_EQ(code, wxID_OK);
  ASSERT_NE(dialog.GetChosenInstance(), nullptr);
  // The group lists the instances in load order: #7 was written before #5.
  EXPECT_EQ(dialog.GetChosenInstance()->GetId(), 5);
}

// The modal picker of the process, once it shows; null before.
DlgIFCExploreSelect* ShownPicker() {
  // wxTopLevelWindows is the toolkit's own list of top-level windows and can hold other frames
  // too, hence the cast. A picker that exists but does not run its modal loop yet is passed over,
  // since ending it would come too early.
  for (wxWindow* window : wxTopLevelWindows) {
    auto* picker = dynamic_cast<DlgIFCExploreSelect*>(window);
    if (picker && picker->IsModal() && picker->IsShownOnScreen()) return picker;
  }
  return nullptr;
}

TEST_F(ExplorerWindow, SelectingWithThePickerGivesTheIdAndACancelThrows) {
  // What the user does once the picker shows: the first run chooses the second site in load order (#3, written
  // after #9), the second cancels.
  int run = 0;
  wxTimer user;
  // SelectInstanceIdWithExplorer makes its picker itself and returns when that is closed, so
  // RunModal cannot drive it. A timer started before the call ticks inside the picker's modal loop
  // and finds the window there; until then a tick does nothing.
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    DlgIFCExploreSelect* picker = ShownPicker();
    if (!picker) return;
    // Stopped before acting, so that no further tick deals with the same picker again; the second
    // run therefore has to start the timer anew.
    user.Stop();
    if (run == 0) {
      picker->OnGridSelectionChanged(picker->GetTopRow()->Item(1));
      picker->Apply();
    } else {
      picker->EndModal(wxID_CANCEL);
    }
  });
  user.Start(100);
  EXPECT_EQ(SelectInstanceIdWithExplorer({L"IfcSite"}), 3);
  run = 1;
  user.Start(100);
  EXPECT_THROW(SelectInstanceIdWithExplorer({L"IfcSite"}), VelaExceptionCanceled);
}

// Only the dialog's own OK and Enter in its own fields add: an Enter that reaches the dialog from another window
// (a command line's) adds nothing, Enter in the chooser adds what it names.
TEST_F(ExplorerWindow, OnlyTheAddInstanceDialogsOwnEnterAndOkAdd) {
  DlgAddInstance dialog(GetSTPHelper(), {L"IfcWall"}, false);
  const std::size_t live = GetSTPHelper()->GetDataInstMgr()->GetLiveCount();
  const int code = RunModal(dialog, [&] {
    EXPECT_EQ(MFC::FromWx(dialog.GetTitle()), CString(L"Add new instances"));
    EXPECT_FALSE(dialog.GetCountEdit()->IsShown());
    EXPECT_EQ(MFC::FromWx(dialog.GetChooser()->GetValue()), CString(L"IfcWall"));
    auto* elsewhere = new wxTextCtrl(dialog.GetParent(), wxID_ANY, "_CmdRedraw");
    wxCommandEvent foreign(wxEVT_TEXT_ENTER, elsewhere->GetId());
    foreign.SetEventObject(elsewhere);
    elsewhere->GetEventHandler()->ProcessEvent(foreign);
    // The same event is handed straight to the dialog, as if it had got there by propagation. Its
    // source object and id still name the foreign field, which is how the dialog can tell it from
    // its own Enter.
    dialog.GetEventHandler()->ProcessEvent(foreign);
    MFCTESTING::Pump(50);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(GetSTPHelper()->GetDataInstMgr()->GetLiveCount(), live);
    // Typed in lower case on purpose: the type is found regardless of case, and the new instance
    // carries the spelling IfcWallStandardCase. It also differs from the preset IfcWall, so the
    // result shows that the typed text counts.
    dialog.GetChooser()->SetValue("ifcwallstandardcase");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, dialog.GetChooser()->GetId());
    enter.SetEventObject(dialog.GetChooser());
    dialog.GetChooser()->GetEventHandler()->ProcessEvent(enter);
  });
  EXPECT_EQ(code, wxID_OK);
  ASSERT_EQ(dialog.GetResult().size(), 1u);
  EXPECT_EQ(dialog.GetResult()[0]->GetEntName(), CString(L"IfcWallStandardCase"));
}

}  // namespace
