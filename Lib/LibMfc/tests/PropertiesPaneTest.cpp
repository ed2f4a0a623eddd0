// The properties pane in a main frame on a display, with an owner that records what it is asked: which set is
// shown after a refill, the toolbar's modes, the rebuild after undo keeping expanded groups, a refused change and
// Apply with the modified rows.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>

#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"
#include "MfcTestSupport.h"

namespace {

using namespace MFCTEST;

// Drives the properties pane of a live main frame and checks both what its grid shows and what it
// asks of its owner. The fixture passes a StubOwner to the frame's constructor, so changes, Apply,
// context menus and refills reach the stub, which records them in its vectors. Tests build sets
// with Wall, hand them to the pane, act on the rows and compare labels, flags and recordings. A
// mode switch or refill builds the rows anew, so tests fetch their rows again afterwards.
class StubOwner : public MFC::DocPanePropertiesIF {
 public:
  // Records the row even when it is null, so a test can tell "asked without a row" from "not asked
  // at all".
  bool DocPanePropertiesIF_OnContextMenu(wxWindow*, const wxPoint&, wxPGProperty* item) override {
    m_menuRows.push_back(item);
    return true;
  }
  // The prefix shows that a text came from the owner: a row "Height" gives "About Height", which
  // the label alone could not.
  CString DocPanePropertiesIF_GetDescription(wxPGProperty* item) override {
    return L"About " + CString(item->GetLabel().ToStdWstring());
  }
  // Records before answering, so a refused change is counted as well.
  bool DocPanePropertiesIF_OnPropertyChanged(wxPGProperty* item) override {
    m_changed.push_back(item);
    return m_accept;
  }
  // Keeps the rows of the latest call only, and as label text instead of pointers, because the
  // pane may rebuild its rows after Apply.
  void DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) override {
    m_applied.clear();
    m_appliedIn.clear();
    for (wxPGProperty* item : items) {
      m_applied.push_back(item->GetLabel().ToStdString());
      // A row directly below the grid's root has no group and leaves an empty string, which keeps
      // both vectors the same length.
      m_appliedIn.push_back(item->GetParent()->IsRoot() ? std::string() : item->GetParent()->GetLabel().ToStdString());
      // Written where it came from: the value becomes the row's starting value, without mark.
      MFC::SetOriginalValue(item);
      // Must follow SetOriginalValue: the reset puts back the starting value and clears the mark,
      // so in the other order it would undo the user's edit.
      MFC::ResetOriginalValue(item);
    }
  }
  std::vector<PSET::PropertySet*> DocPanePropertiesIF_GetPropertySets(
      const std::vector<PSET::PropertySet*>& current) override {
    // Remembers how many sets the pane passed, then returns what the test's m_fresh builds.
    // m_fresh has to be set before a refill through the owner, since calling an empty
    // std::function throws.
    m_given = current.size();
    return m_fresh();
  }

  // The answer to the next changes; false makes the owner refuse them.
  bool m_accept = true;
  std::vector<wxPGProperty*> m_changed;
  std::vector<std::string> m_applied;
  std::vector<std::string> m_appliedIn;  // the label of the group above each applied row
  std::vector<wxPGProperty*> m_menuRows;
  std::size_t m_given = 0;
  std::function<std::vector<PSET::PropertySet*>()> m_fresh;
};

// Starts a whole main frame for each test. The owner is a member, so it outlives the frame, which
// TearDown destroys before members go.
class PropertiesPane : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_manager = std::make_unique<MFC::MFCDocManager>(&MFCTESTING::App());
    m_frame = new MFC::MFCMainFrameMDI(nullptr, true, false, false, &m_owner, nullptr);
    ASSERT_TRUE(m_frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(900, 600)));
    m_frame->Show();
    // The frame is shown only once events have run, so the tests wait here before they use or
    // capture the pane.
    ASSERT_TRUE(MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); }));
  }
  void TearDown() override {
    // TearDown runs even when SetUp ended early; without a manager no frame was made and there is
    // nothing to destroy.
    if (!m_manager) return;
    m_frame->Destroy();
    // Destroy on a top-level window only queues the deletion. The events run until no such window
    // is left, so that the manager the frame was created with goes after it.
    MFCTESTING::PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    m_manager.reset();
  }
  MFC::DocPaneProperties::Imp& Pane() { return m_frame->GetPropertiesWnd()->GetImp(); }
  wxPropertyGrid* Grid() { return Pane().GetGrid(); }

  // A set of a wall: height, name, and two nested sets whose data are the given objects.
  PSET::PropertySet* Wall(const wchar_t* name, void* first, void* second, double height = 3.0) {
    // The addresses of m_objects 0 to 4 are taken here, which leaves 5 to 7 for the callers'
    // nested sets. Both nested sets hold one row each: Layers with 2 and Length with 5.0.
    return new PSET::PropertySet(
        &m_objects[0], name,
        {new PSET::PropertyReal(&m_objects[1], L"Height", height), new PSET::PropertyStr(&m_objects[2], L"Name", L"W"),
         new PSET::PropertySet(first, L"Pset_WallCommon", {new PSET::PropertyInt(&m_objects[3], L"Layers", 2)}),
         new PSET::PropertySet(second, L"Qto_WallBaseQuantities",
                               {new PSET::PropertyReal(&m_objects[4], L"Length", 5.0)})});
  }
  // Labels of the shown set's direct rows, for the grouped mode; empty when no set is shown.
  std::vector<std::string> TopLabels() {
    std::vector<std::string> labels;
    wxPGProperty* top = Pane().GetTopRow();
    for (unsigned i = 0; top && i < top->GetChildCount(); ++i) labels.push_back(top->Item(i)->GetLabel().ToStdString());
    return labels;
  }
  // Changes the value as an editor would, with validation and the change event, so the pane marks
  // the row and asks the owner. Setting the value directly would pass both by.
  void Change(wxPGProperty* item, const wxVariant& value) { Grid()->ChangePropertyValue(item, value); }
  // The labels of the grid's top-level rows.
  std::vector<std::string> RootLabels() {
    // In the grouped mode this is the shown set alone; in the alphabetical mode it is every row of
    // the list.
    std::vector<std::string> labels;
    wxPGProperty* root = Grid()->GetRoot();
    for (unsigned i = 0; i < root->GetChildCount(); ++i) labels.push_back(root->Item(i)->GetLabel().ToStdString());
    return labels;
  }
  // The row of the label anywhere in the grid, or null.
  wxPGProperty* Row(const char* label) {
    // Takes the first match in the pane's row order, so it suits labels that occur once.
    for (wxPGProperty* row : Pane().AllRows()) {
      if (row->GetLabel() == label) return row;
    }
    return nullptr;
  }

  TestFolder m_folder;
  StartedGlobal m_global;
  StubOwner m_owner;
  std::unique_ptr<MFC::MFCDocManager> m_manager;
  MFC::MFCMainFrameMDI* m_frame = nullptr;
  // Only the addresses count: they stand for the objects that the sets describe, and the pane
  // compares them when it rebuilds.
  int m_objects[8] = {};
};

TEST_F(PropertiesPane, TheControlsOfThePane) {
  EXPECT_EQ(m_frame->GetPropertiesWnd()->GetWindow()->GetId(), MFC::DocPaneProperties::kIdPane);
  EXPECT_EQ(Pane().GetCombo()->GetId(), MFC::DocPaneProperties::kIdCombo);
  EXPECT_EQ(Pane().GetApplyButton()->GetId(), MFC::DocPaneProperties::kIdApply);
  EXPECT_EQ(Pane().GetApplyButton()->GetLabel(), "Apply");
  EXPECT_EQ(Pane().GetToolBar()->GetId(), MFC::DocPaneProperties::kIdToolBar);
  EXPECT_EQ(Pane().GetManager()->GetId(), MFC::DocPaneProperties::kIdGrid);
  EXPECT_TRUE(Grid()->HasFlag(wxPG_BOLD_MODIFIED));
  // No sets were given yet, so there is no top row and the calls below have to cope with that.
  EXPECT_EQ(Pane().GetTopRow(), nullptr);
  Pane().ExpandAll();  // nothing to do on an empty grid
  Pane().Apply();
  EXPECT_TRUE(m_owner.m_applied.empty());
}

TEST_F(PropertiesPane, RefillSelectsTheLastSetOfTheRememberedName) {
  Pane().SetPropertySets({Wall(L"Common", &m_objects[5], &m_objects[6]), Wall(L"Wall", &m_objects[5], nullptr)});
  EXPECT_EQ(Pane().GetCombo()->GetSelection(), 0);  // nothing remembered yet: the first
  Pane().SetPropListBox(1);
  // Choosing an entry also remembers its name, which the next refill looks for.
  EXPECT_EQ(Pane().GetSelectedName(), CString(L"Wall"));
  // Entries 0 and 2 both match the remembered "Wall", and the later one wins. The differing
  // heights set the three apart.
  Pane().SetPropertySets({Wall(L"Wall", nullptr, nullptr, 1.0), Wall(L"Other", nullptr, nullptr, 2.0),
                          Wall(L"Wall", nullptr, nullptr, 3.0)});
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 3u);
  EXPECT_EQ(Pane().GetCombo()->GetSelection(), 2);
  // The combo's selection alone would not prove that the grid followed, so the shown row is
  // matched with the third set itself.
  EXPECT_EQ(Grid()->GetRoot()->Item(0)->GetClientData(), Pane().GetPropertySets()[2]);
  // Neither name is "Wall": the selection falls back to entry 0, and "A" becomes the remembered
  // name.
  Pane().SetPropertySets({Wall(L"A", nullptr, nullptr), Wall(L"B", nullptr, nullptr)});
  EXPECT_EQ(Pane().GetCombo()->GetSelection(), 0);
  EXPECT_EQ(Pane().GetSelectedName(), CString(L"A"));
  // With two sets the valid entries are 0 and 1; 2 is one past the end and raises the assertion.
  EXPECT_THROW(Pane().SetPropListBox(2), EXCEPTION::ExceptionAssert);
  // An empty refill must also clear the combo and the grid, not leave the last set showing.
  Pane().SetPropertySets({});
  EXPECT_EQ(Pane().GetCombo()->GetCount(), 0u);
  EXPECT_EQ(Pane().GetTopRow(), nullptr);
}

TEST_F(PropertiesPane, ShowsOneSetWithNestedSetsCollapsed) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6])});
  wxPGProperty* top = Pane().GetTopRow();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsExpanded());
  EXPECT_EQ(TopLabels(), (std::vector<std::string>{"Height", "Name", "Pset_WallCommon", "Qto_WallBaseQuantities"}));
  EXPECT_FALSE(top->Item(2)->IsExpanded());
  // Gives the window time to paint before it is captured.
  MFCTESTING::Pump(100);
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(m_frame->GetPropertiesWnd()->GetWindow()),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/properties_pane.png"));
}

// Alphabetical mode: the rows of the set and of its nested sets (here one level, and two levels down) in one list
// sorted by name ignoring case, without groups; a nested set without rows (null, empty) is a row of the list.
// Expand all changes nothing; switched back, the grouped rows again.
TEST_F(PropertiesPane, AlphabeticalModeIsOneSortedListWithoutGroups) {
  PSET::PropertySet* wall = Wall(L"Wall", &m_objects[5], &m_objects[6]);
  std::vector<PSET::Property*> rows = wall->GetProperties();
  // The list is emptied before the set is deleted, so that the rows copied out above outlive it
  // and can go into a new set.
  wall->GetProperties().clear();
  delete wall;
  // Two levels below the wall lie "x", inside Location, and two nested sets without rows. The last
  // two differ in how they are empty: RefDirection gets no list and "axis" an empty one.
  rows.push_back(new PSET::PropertySet(
      &m_objects[7], L"Placement",
      {new PSET::PropertySet(nullptr, L"Location", {new PSET::PropertyReal(nullptr, L"x", 1.0)}),
       new PSET::PropertySet(nullptr, L"RefDirection"), new PSET::PropertySet(nullptr, L"axis", {})}));
  Pane().SetPropertySets({new PSET::PropertySet(&m_objects[0], L"Wall", rows)});
  Pane().ToggleAlphabetic();
  EXPECT_TRUE(Pane().IsAlphabetic());
  EXPECT_TRUE(Pane().GetToolBar()->GetToolState(MFC::DocPaneProperties::kIdAlphabetic));
  // "axis" comes before "Height" only when case is ignored; by character code the capitals would
  // come first. Wall, Placement and Location are missing because they have rows and dissolve into
  // them.
  const std::vector<std::string> list{"axis", "Height", "Layers", "Length", "Name", "RefDirection", "x"};
  EXPECT_EQ(RootLabels(), list);
  for (wxPGProperty* row : Pane().AllRows()) EXPECT_EQ(row->GetChildCount(), 0u) << row->GetLabel();
  // The flat row still leads to its property, whose parent is the nested set, though the row
  // itself has no group.
  EXPECT_EQ(MFC::GetPsetProperty(Row("x"))->GetParent()->GetName(), CString(L"Location")) << "each row its property";
  Pane().ExpandAll();
  EXPECT_EQ(RootLabels(), list);
  MFCTESTING::Pump(100);
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(m_frame->GetPropertiesWnd()->GetWindow()),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/properties_pane_list.png"));

  Pane().ToggleAlphabetic();
  EXPECT_FALSE(Pane().GetToolBar()->GetToolState(MFC::DocPaneProperties::kIdAlphabetic));
  EXPECT_EQ(RootLabels(), std::vector<std::string>{"Wall"});
  EXPECT_EQ(TopLabels(),
            (std::vector<std::string>{"Height", "Name", "Pset_WallCommon", "Qto_WallBaseQuantities", "Placement"}));
  // Pset_WallCommon, collapsed again: ExpandAll in the list left nothing behind for the grouped
  // rows.
  wxPGProperty* nested = Pane().GetTopRow()->Item(2);
  EXPECT_FALSE(nested->IsExpanded());
  Pane().ExpandAll();
  EXPECT_TRUE(nested->IsExpanded());
  // Expanding filled the group with its single row, Layers.
  EXPECT_EQ(nested->GetChildCount(), 1u);
}

TEST_F(PropertiesPane, AlphabeticalOrderAndBack) {
  auto* set =
      new PSET::PropertySet(nullptr, L"S",
                            {new PSET::PropertyInt(nullptr, L"zeta", 1), new PSET::PropertyInt(nullptr, L"Alpha", 2),
                             new PSET::PropertyInt(nullptr, L"mid", 3), new PSET::PropertyInt(nullptr, L"Mid", 4)});
  Pane().SetPropertySets({set});
  EXPECT_EQ(TopLabels(), (std::vector<std::string>{"zeta", "Alpha", "mid", "Mid"}));
  Pane().ToggleAlphabetic();
  EXPECT_EQ(RootLabels(), (std::vector<std::string>{"Alpha", "mid", "Mid", "zeta"})) << "equal names in set order";
  // A set shown while the list is on is listed too.
  Pane().SetPropertySets({Wall(L"Wall", nullptr, nullptr)});
  // Layers and Length come from the nested sets, though those have null data here.
  EXPECT_EQ(RootLabels(), (std::vector<std::string>{"Height", "Layers", "Length", "Name"}));
  Pane().ToggleAlphabetic();
  EXPECT_EQ(TopLabels(), (std::vector<std::string>{"Height", "Name", "Pset_WallCommon", "Qto_WallBaseQuantities"}));
}

// What the user did survives the switches: changed values keep their marks, the groups open before the list are
// open again. Apply in the list hands the owner the modified rows in their groups, then shows the list again
// with the applied values, unmarked. The owner's context menu gets no row of the list.
TEST_F(PropertiesPane, EditsAndOpenGroupsSurviveTheListAndApplyHandsRowsInTheirGroups) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6])});
  wxPGProperty* top = Pane().GetTopRow();
  // Needed before the next line: a nested group has no rows until it is expanded, so its Item(0)
  // would not exist.
  MFC::ExpandWithParents(top->Item(3));
  Change(top->Item(3)->Item(0), 7.5);  // Length
  Pane().ToggleAlphabetic();
  ASSERT_NE(Row("Length"), nullptr);
  EXPECT_EQ(Row("Length")->GetValueAsString(), "7.500000");
  EXPECT_TRUE(Row("Length")->HasFlag(wxPG_PROP_MODIFIED));
  EXPECT_TRUE(Pane().HasModifiedRows());
  // Layers is edited in the list while its group was never opened, so the edit must survive
  // without any earlier row in that group.
  Change(Row("Layers"), 4L);
  Change(Row("Name"), wxString("W2"));

  Pane().ToggleAlphabetic();
  // The switch made new rows, so the earlier pointer is not used again.
  top = Pane().GetTopRow();
  EXPECT_FALSE(top->Item(2)->IsExpanded());
  EXPECT_TRUE(top->Item(3)->IsExpanded()) << "open before the list";
  // The edit is kept although the group of Layers stays collapsed.
  EXPECT_EQ(Row("Layers")->GetValueAsString(), "4");
  EXPECT_TRUE(Row("Layers")->HasFlag(wxPG_PROP_MODIFIED));
  EXPECT_EQ(Row("Name")->GetValueAsString(), "W2");

  Pane().ToggleAlphabetic();
  // Applied from the list on purpose: the owner must still get rows that sit in their groups.
  Pane().Apply();
  // This is the order of the set. The list's own order would be Layers, Length, Name.
  EXPECT_EQ(m_owner.m_applied, (std::vector<std::string>{"Name", "Layers", "Length"}));
  EXPECT_EQ(m_owner.m_appliedIn, (std::vector<std::string>{"Wall", "Pset_WallCommon", "Qto_WallBaseQuantities"}));
  EXPECT_TRUE(Pane().IsAlphabetic());
  EXPECT_EQ(RootLabels(), (std::vector<std::string>{"Height", "Layers", "Length", "Name"}));
  EXPECT_FALSE(Pane().HasModifiedRows());
  EXPECT_EQ(Row("Layers")->GetValueAsString(), "4");
  Pane().ToggleAlphabetic();
  Change(Row("Height"), 2.0);
  Pane().ToggleAlphabetic();
  // A context menu event made by hand and sent straight to the grid, since no mouse is at work
  // here.
  wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, Grid()->GetId(), wxPoint(10, 10));
  menu.SetEventObject(Grid());
  Grid()->GetEventHandler()->ProcessEvent(menu);
  ASSERT_EQ(m_owner.m_menuRows.size(), 1u);
  // The owner was asked, but without a row, because the rows of the list stand outside their
  // groups.
  EXPECT_EQ(m_owner.m_menuRows[0], nullptr);
}

TEST_F(PropertiesPane, RebuildAfterUndoKeepsGroupsOfTheSameObjectsExpanded) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6])});
  wxPGProperty* top = Pane().GetTopRow();
  MFC::ExpandWithParents(top->Item(2));
  MFC::ExpandWithParents(top->Item(3));
  // The fresh set: the first nested set describes the same object, the second another one.
  m_owner.m_fresh = [this] { return std::vector<PSET::PropertySet*>{Wall(L"Wall", &m_objects[5], &m_objects[7])}; };
  // Asks the owner for fresh sets and rebuilds from them. Groups are matched by the object they
  // describe: m_objects[5] is in both sets, while the second group goes from 6 to 7.
  Pane().UpdatePropertySets();
  EXPECT_EQ(m_owner.m_given, 1u);
  wxPGProperty* rebuilt = Pane().GetTopRow();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->IsExpanded());
  auto* same = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(rebuilt->Item(2));
  auto* other = dynamic_cast<MFC::CMFCPropertyGridGroupProperty*>(rebuilt->Item(3));
  ASSERT_TRUE(same && other);
  EXPECT_TRUE(same->IsExpanded());
  EXPECT_TRUE(same->SubItemsMade());
  EXPECT_FALSE(other->IsExpanded());
  // The second group has the same label as before but another object, so it is collapsed and its
  // rows are not even made.
  EXPECT_FALSE(other->SubItemsMade());
}

TEST_F(PropertiesPane, ARefusedChangeShowsTheStartingValueWithoutMark) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6], 3.0)});
  wxPGProperty* height = Pane().GetTopRow()->Item(0);
  m_owner.m_accept = false;
  Change(height, 4.5);
  // Exactly one question: putting 3.0 back must not ask the owner about a second change.
  ASSERT_EQ(m_owner.m_changed.size(), 1u);
  EXPECT_EQ(m_owner.m_changed[0], height);
  EXPECT_EQ(height->GetValueAsString(), "3.000000");
  EXPECT_FALSE(height->HasFlag(wxPG_PROP_MODIFIED));
  EXPECT_FALSE(Pane().HasModifiedRows());
  m_owner.m_accept = true;
  // The same row takes the same value once the owner agrees, so a refusal leaves no trace on it.
  Change(height, 4.5);
  EXPECT_EQ(height->GetValueAsString(), "4.500000");
  EXPECT_TRUE(height->HasFlag(wxPG_PROP_MODIFIED));
  EXPECT_TRUE(Pane().HasModifiedRows());
}

TEST_F(PropertiesPane, ApplyHandsTheModifiedRowsInCollectedOrder) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6])});
  wxPGProperty* top = Pane().GetTopRow();
  MFC::ExpandWithParents(top->Item(2));
  wxPGProperty* layers = top->Item(2)->Item(0);
  // Layers is changed before Name, yet Name is handed over first: the rows are collected from top
  // to bottom, not in the order of the edits.
  Change(layers, 3L);
  Change(top->Item(1), wxString("W2"));
  Pane().Apply();
  EXPECT_EQ(m_owner.m_applied, (std::vector<std::string>{"Name", "Layers"}));
  // In the grouped mode the row is still there after Apply and reads back the applied integer.
  VARIANT value = MFC::GetPropertyVariant(layers);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 3);
  EXPECT_EQ(MFC::GetPsetProperty(layers)->GetName(), CString(L"Layers"));
}

TEST_F(PropertiesPane, TheOwnerDescribesTheSelectedRow) {
  Pane().SetPropertySets({Wall(L"Wall", &m_objects[5], &m_objects[6])});
  wxPGProperty* height = Pane().GetTopRow()->Item(0);
  // Made by hand so that the description is asked for without a real click; the event has to carry
  // both grid and row.
  wxPropertyGridEvent selected(wxEVT_PG_SELECTED, Grid()->GetId());
  selected.SetPropertyGrid(Grid());
  selected.SetProperty(height);
  Pane().GetManager()->GetEventHandler()->ProcessEvent(selected);  // the grid's events go to its manager
  EXPECT_EQ(height->GetHelpString(), "About Height");
}

}  // namespace
