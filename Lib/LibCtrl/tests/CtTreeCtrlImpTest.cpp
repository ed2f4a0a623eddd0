// The tree control on the screen: items mirrored into the widget as they become visible, in the model's order,
// with selections, hits and deletions passing between the two.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <memory>

#include "LibCtrl/CtTreeCtrlIF.h"
#include "LibCtrl/CtTreeCtrlImp.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

using CT::CtTreeCtrlImp;
using CT::TreeItemId;

class RecordingOwner : public CT::CtTreeCtrlIF {
 public:
  void CtTreeCtrlIF_Selchanged(TreeItemId item) override { m_selections.push_back(item); }
  void CtTreeCtrlIF_RightClick(const wxPoint& point) override { m_clicks.push_back(point); }
  bool CtTreeCtrlIF_PreTranslateKeyDown(int keyCode) override {
    m_keys.push_back(keyCode);
    return keyCode == WXK_RETURN;
  }
  std::vector<TreeItemId> m_selections;
  std::vector<wxPoint> m_clicks;
  std::vector<int> m_keys;
};

// The texts of the widget's items under a widget item, in the widget's order.
std::vector<wxString> WidgetChildren(wxTreeCtrl* widget, const wxTreeItemId& parent) {
  std::vector<wxString> texts;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = widget->GetFirstChild(parent, cookie); child.IsOk();
       child = widget->GetNextChild(parent, cookie))
    texts.push_back(widget->GetItemText(child));
  return texts;
}

class TreeControl : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 400));
    m_tree = std::make_unique<CtTreeCtrlImp>(m_frame, &m_owner, nullptr);
    m_frame->Show();
    MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
  }
  void TearDown() override {
    m_tree.reset();
    if (m_frame) m_frame->Destroy();
    MFCTESTING::Pump(20);
  }
  wxTreeCtrl* Widget() { return m_tree->GetWidget(); }

  // Two buildings of three storeys of four spaces, and an empty group.
  void Fill() {
    for (int b = 0; b < 2; ++b) {
      const TreeItemId building = m_tree->InsertItem(0, CString(L"Building ") + wchar_t(L'A' + b), -1, nullptr);
      m_buildings.push_back(building);
      for (int s = 0; s < 3; ++s) {
        const TreeItemId storey = m_tree->InsertItem(building, CString(L"Storey ") + wchar_t(L'1' + s), -1, nullptr);
        for (int r = 0; r < 4; ++r) m_tree->InsertItem(storey, CString(L"Space ") + wchar_t(L'1' + r), -1, nullptr);
      }
    }
    m_empty = m_tree->InsertItem(0, L"Group", -1, nullptr);
  }

  RecordingOwner m_owner;
  wxFrame* m_frame = nullptr;
  std::unique_ptr<CtTreeCtrlImp> m_tree;
  std::vector<TreeItemId> m_buildings;
  TreeItemId m_empty = 0;
};

TEST_F(TreeControl, ChildrenGetWidgetItemsWhenTheirParentIsFirstExpanded) {
  Fill();
  EXPECT_EQ(m_tree->GetCount(), 33u);
  EXPECT_EQ(m_tree->GetWidgetItemCount(), 3u);
  EXPECT_EQ(WidgetChildren(Widget(), Widget()->GetRootItem()),
            (std::vector<wxString>{"Building A", "Building B", "Group"}));
  const wxTreeItemId buildingA = m_tree->GetWidgetItem(m_buildings[0]);
  EXPECT_TRUE(Widget()->ItemHasChildren(buildingA));
  EXPECT_FALSE(Widget()->ItemHasChildren(m_tree->GetWidgetItem(m_empty)));

  // The user's click on the button: the widget asks first, then shows the children.
  Widget()->Expand(buildingA);
  EXPECT_TRUE(m_tree->IsExpanded(m_buildings[0]));
  EXPECT_EQ(WidgetChildren(Widget(), buildingA), (std::vector<wxString>{"Storey 1", "Storey 2", "Storey 3"}));
  EXPECT_EQ(m_tree->GetWidgetItemCount(), 6u);
  Widget()->Collapse(buildingA);
  EXPECT_FALSE(m_tree->IsExpanded(m_buildings[0]));

  m_tree->ExpandTree(m_buildings[1], true, true);
  EXPECT_EQ(m_tree->GetWidgetItemCount(), 6u + 3u + 12u);
  EXPECT_TRUE(Widget()->IsExpanded(m_tree->GetWidgetItem(m_tree->GetChildItems(m_buildings[1])[2])));
}

TEST_F(TreeControl, ItemsExpandedBeforeTheirParentAreShownExpanded) {
  Fill();
  const TreeItemId storey = m_tree->GetChildItems(m_buildings[0])[1];
  m_tree->Expand(storey, true);  // no widget item yet
  m_tree->Expand(m_buildings[0], true);
  const wxTreeItemId widgetStorey = m_tree->GetWidgetItem(storey);
  ASSERT_TRUE(widgetStorey.IsOk());
  EXPECT_TRUE(Widget()->IsExpanded(widgetStorey));
  EXPECT_EQ(WidgetChildren(Widget(), widgetStorey).size(), 4u);
}

TEST_F(TreeControl, SortAndTextFollowTheModel) {
  const TreeItemId parent = m_tree->InsertItem(0, L"P", -1, nullptr);
  for (const wchar_t* text : {L"wall", L"Beam", L"axis", L"Wall"}) m_tree->InsertItem(parent, text, -1, nullptr);
  m_tree->Expand(parent, true);
  m_tree->SortChildren(parent);
  EXPECT_EQ(WidgetChildren(Widget(), m_tree->GetWidgetItem(parent)),
            (std::vector<wxString>{"axis", "Beam", "wall", "Wall"}));
  m_tree->SetItemText(m_tree->GetChildItems(parent)[0], L"Axes");
  EXPECT_EQ(Widget()->GetItemText(m_tree->GetWidgetItem(m_tree->GetChildItems(parent)[0])), "Axes");
}

// A text of any length (a client may name an element with megabytes) is kept whole by the item, and the widget
// shows its first characters and an ellipsis, whether the item is made with it or given it later.
TEST_F(TreeControl, LongTextsAreShownCut) {
  const CString whole(L'n', 3000000);
  const wxString shown = wxString(std::wstring(999, L'n')) + wxString(L"\u2026");
  const TreeItemId parent = m_tree->InsertItem(0, L"P", -1, nullptr);
  const TreeItemId made = m_tree->InsertItem(parent, whole, -1, nullptr);
  const TreeItemId renamed = m_tree->InsertItem(parent, L"short", -1, nullptr);
  const TreeItemId fits = m_tree->InsertItem(parent, CString(L'f', 1000), -1, nullptr);
  m_tree->Expand(parent, true);
  m_tree->SetItemText(renamed, whole);
  for (const TreeItemId item : {made, renamed}) {
    EXPECT_EQ(m_tree->GetItemText(item).GetLength(), whole.GetLength());
    EXPECT_EQ(Widget()->GetItemText(m_tree->GetWidgetItem(item)), shown);
  }
  EXPECT_EQ(Widget()->GetItemText(m_tree->GetWidgetItem(fits)), wxString(std::wstring(1000, L'f')));
}

TEST_F(TreeControl, DeletionRemovesWidgetItemsAndTheLastChildTakesTheButton) {
  Fill();
  m_tree->Expand(m_buildings[0], true);
  const TreeItemId storey = m_tree->GetChildItems(m_buildings[0])[0];
  m_tree->DeleteItem(storey);
  EXPECT_EQ(WidgetChildren(Widget(), m_tree->GetWidgetItem(m_buildings[0])),
            (std::vector<wxString>{"Storey 2", "Storey 3"}));
  for (TreeItemId child : std::vector<TreeItemId>(m_tree->GetChildItems(m_buildings[1]))) m_tree->DeleteItem(child);
  EXPECT_FALSE(Widget()->ItemHasChildren(m_tree->GetWidgetItem(m_buildings[1])));
  m_tree->DeleteAllItems();
  EXPECT_EQ(Widget()->GetCount(), 0u);
  EXPECT_EQ(m_tree->GetWidgetItemCount(), 0u);
  EXPECT_EQ(m_tree->InsertItem(0, L"again", -1, nullptr) != 0, true);
  EXPECT_EQ(Widget()->GetCount(), 1u);
}

TEST_F(TreeControl, SelectionHitsAndKeysReachTheOwner) {
  Fill();
  const TreeItemId space = m_tree->GetChildItems(m_tree->GetChildItems(m_buildings[1])[2])[3];
  m_tree->SelectItem(space);  // its parents get widget items on the way
  EXPECT_EQ(m_tree->GetSelectedItem(), space);
  EXPECT_EQ(m_owner.m_selections, std::vector<TreeItemId>{space});
  m_tree->SelectItem(space);
  EXPECT_EQ(m_owner.m_selections.size(), 1u);

  MFCTESTING::Pump(50);
  wxRect rect;
  ASSERT_TRUE(Widget()->GetBoundingRect(m_tree->GetWidgetItem(m_buildings[0]), rect, true));
  EXPECT_EQ(m_tree->HitTest(rect.GetPosition() + wxPoint(2, rect.height / 2)), m_buildings[0]);
  EXPECT_EQ(m_tree->HitTest(wxPoint(2, 390)), 0u);

  wxKeyEvent enter(wxEVT_CHAR_HOOK);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(Widget());
  Widget()->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(m_owner.m_keys, std::vector<int>{WXK_RETURN});
}

// With nothing selected (at first, or when the selected item was the only one at the top and has gone, as when a
// model's tree is built anew) the toolkit makes its hidden root the current item; the keys that expand or collapse
// the current item then leave the tree as it is, and no toolkit assertion is hit (it refuses to collapse a hidden
// root). Down still goes to the first item.
TEST_F(TreeControl, TheExpandAndCollapseKeysLeaveTheHiddenRootAlone) {
  const int keys[] = {'-', WXK_SUBTRACT, WXK_NUMPAD_SUBTRACT, '*', WXK_MULTIPLY, WXK_NUMPAD_MULTIPLY, '+', WXK_LEFT};
  const auto press = [this](int key) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.SetEventObject(Widget());
    Widget()->GetEventHandler()->ProcessEvent(event);
  };
  for (const bool rebuilt : {false, true}) {
    SCOPED_TRACE(rebuilt ? "the only item at the top selected and deleted" : "nothing selected yet");
    m_tree->DeleteAllItems();
    m_buildings.clear();
    if (rebuilt) {
      const TreeItemId project = m_tree->InsertItem(0, L"Project", -1, nullptr);
      m_tree->SelectItem(project);
      MFCTESTING::Pump(20);
      m_tree->DeleteItem(project);
    }
    Fill();
    Widget()->SetFocus();
    MFCTESTING::Pump(50);  // the toolkit picks its current item when idle
    for (const int key : keys) {
      SCOPED_TRACE(key);
      press(key);
      EXPECT_TRUE(Widget()->IsExpanded(Widget()->GetRootItem()));
      EXPECT_EQ(m_tree->GetSelectedItem(), 0u);
    }
    press(WXK_DOWN);
    EXPECT_EQ(m_tree->GetSelectedItem(), m_buildings[0]);
  }
}

TEST_F(TreeControl, ShowAndHide) {
  m_tree->Show(false);
  EXPECT_FALSE(m_tree->IsShown());
  EXPECT_FALSE(Widget()->IsShown());
  m_tree->Show(true);
  EXPECT_TRUE(m_tree->IsShown());
}

}  // namespace
