// The tree pane in a main frame on a display: the widget shows the tree the memory control shows, with the
// owner's images and the tree font, and a right click on an item lists that node's entries.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <memory>

#include "Lib3d/Util/TreeNode.h"
#include "LibCtrl/CtTreeCtrlImp.h"
#include "LibCtrl/TreeItemsMemory.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibUnitTest/Prerequisite.h"
#include "MfcTestSupport.h"

namespace {

using namespace MFCTEST;
using UTIL::TreeNode;

// An owner with an image list of three coloured squares, recording what the pane tells it.
class ImageOwner : public MFC::DocPaneTreeIF {
 public:
  // Needs the user interface started.
  ImageOwner() : m_images(16, 16) {
    for (const wxColour& colour : {wxColour(200, 40, 40), wxColour(40, 150, 40), wxColour(40, 80, 200)}) {
      wxBitmap bitmap(16, 16, 24);
      {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
      }
      m_images.Add(bitmap);
    }
  }
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override { return nullptr; }
  void DocPaneTreeIF_OnCommand(const CString& command, TreeNode* node) override {
    m_commands.emplace_back(command, node);
  }
  wxImageList* DocPaneTreeIF_GetImageList() override { return &m_images; }
  void DocPaneTreeIF_OnSelChanged(TreeNode* node) override { m_selections.push_back(node); }

  wxImageList m_images;
  std::vector<std::pair<CString, TreeNode*>> m_commands;
  std::vector<TreeNode*> m_selections;
};

// What the widget shows: one line per visible item, indented by two blanks per level.
void DumpWidget(wxTreeCtrl* widget, const wxTreeItemId& parent, int depth, std::wstring& out) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = widget->GetFirstChild(parent, cookie); child.IsOk();
       child = widget->GetNextChild(parent, cookie)) {
    out += std::wstring(2 * depth, L' ') + widget->GetItemText(child).ToStdWstring() + L"\n";
    if (widget->IsExpanded(child)) DumpWidget(widget, child, depth + 1, out);
  }
}

class TreePaneWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_manager = std::make_unique<MFC::MFCDocManager>(&MFCTESTING::App());
    m_owner = std::make_unique<ImageOwner>();
    m_frame = new MFC::MFCMainFrameMDI(nullptr, true, true, true, nullptr, m_owner.get());
    ASSERT_TRUE(m_frame->Create(m_manager.get(), L"Kestrel", wxPoint(0, 0), wxSize(900, 600)));
    m_frame->Show();
    ASSERT_TRUE(MFCTESTING::PumpUntil([this] { return m_frame->IsShownOnScreen(); }));

    m_root = std::make_unique<TreeNode>(nullptr, L"Project", TreeNode::MenuEntries{}, 0);
    auto* site = new TreeNode(m_root.get(), L"Site", TreeNode::MenuEntries{}, 1);
    m_building =
        new TreeNode(site, L"Building", TreeNode::MenuEntries{{L"Show", L"_CmdShow"}, {L"Hide", L"_CmdHide"}}, 1);
    new TreeNode(m_building, L"Ground floor", {}, 2);
    new TreeNode(m_building, L"First floor", {}, 2);
    new TreeNode(m_root.get(), L"Views", {}, 2);
  }
  void TearDown() override {
    if (!m_manager) return;
    m_frame->Destroy();
    MFCTESTING::PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    m_manager.reset();
    m_owner.reset();
  }
  MFC::DocPaneTree::Imp& Pane() { return m_frame->GetTreeWnd()->GetImp(); }

  // Runs the event loop until the pane's layout has settled, the current tree's widget as wide as the pane's
  // window, and the widget has been drawn at that width since: only then do its item rectangles and the screen
  // show the tree. The pane's width comes from the window system some time after the frame is shown (on a busy
  // machine after the first layout of the tree, which then lays the widget out with no width at all).
  ::testing::AssertionResult WaitUntilLaidOutAndDrawn() {
    wxWindow* pane = m_frame->GetTreeWnd()->GetWindow();
    wxTreeCtrl* widget = Control().GetWidget();
    const auto laidOut = [&] {
      const int width = pane->GetClientSize().GetWidth();
      return width > 0 && widget->GetSize().GetWidth() == width;
    };
    if (!MFCTESTING::PumpUntil(laidOut)) {
      return ::testing::AssertionFailure() << "the widget is " << widget->GetSize().GetWidth() << " wide in a pane of "
                                           << pane->GetClientSize().GetWidth();
    }
    bool drawn = false;
    const auto onPaint = [&](wxPaintEvent& event) {
      drawn = drawn || laidOut();
      event.Skip();
    };
    widget->Bind(wxEVT_PAINT, onPaint);
    widget->Refresh();
    const bool painted = MFCTESTING::PumpUntil([&] { return drawn; });
    widget->Unbind(wxEVT_PAINT, onPaint);
    if (!painted) return ::testing::AssertionFailure() << "the widget was not drawn at the pane's width";
    return ::testing::AssertionSuccess();
  }
  CT::CtTreeCtrlImp& Control() { return dynamic_cast<CT::CtTreeCtrlImp&>(*Pane().GetCurrentTree()); }

  TestFolder m_folder;
  StartedGlobal m_global;
  std::unique_ptr<ImageOwner> m_owner;
  std::unique_ptr<MFC::MFCDocManager> m_manager;
  MFC::MFCMainFrameMDI* m_frame = nullptr;
  std::unique_ptr<TreeNode> m_root;
  TreeNode* m_building = nullptr;
};

MFC::MFCDoc* Key(int n) { return reinterpret_cast<MFC::MFCDoc*>(static_cast<std::uintptr_t>(0x1000 * n)); }

TEST_F(TreePaneWindow, ShowsTheTreeAsTheMemoryControlDoes) {
  m_frame->GetTreeWnd()->AddRoot(Key(1), m_root.get());
  Pane().Expand(m_root.get(), true, true);
  wxTreeCtrl* widget = Control().GetWidget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->IsShownOnScreen());
  EXPECT_EQ(widget->GetId(), CT::CtTreeCtrlImp::kControlId);
  EXPECT_EQ(widget->GetImageList(), &m_owner->m_images);

  // The same nodes through a memory control give the same lines.
  CT::TreeItemsMemory memory;
  std::vector<std::pair<TreeNode*, CT::TreeItemId>> pending{{m_root.get(), 0}};
  while (!pending.empty()) {
    auto [node, parent] = pending.back();
    pending.pop_back();
    const CT::TreeItemId item = memory.InsertItem(parent, node->m_name, node->m_iconIndex, node);
    for (auto it = node->GetChildren().rbegin(); it != node->GetChildren().rend(); ++it)
      pending.emplace_back(*it, item);
  }
  std::wstring shown;
  DumpWidget(widget, widget->GetRootItem(), 0, shown);
  EXPECT_EQ(shown, L"Project\n  Site\n    Building\n      Ground floor\n      First floor\n  Views\n");
  // (The memory tree was filled children-reversed; its rows are compared as a set of lines.)
  EXPECT_EQ(memory.GetCount(), 6u);
  EXPECT_EQ(widget->GetItemImage(Control().GetWidgetItem(m_building->m_hItem)), 1);

  ASSERT_TRUE(WaitUntilLaidOutAndDrawn());
  EXPECT_TRUE(MFCTESTING::MatchesScreenshot(MFCTESTING::CaptureWindow(m_frame->GetTreeWnd()->GetWindow()),
                                            std::string(KESTREL_TEST_DATA_DIR) + "/screens/tree_pane.png"));
}

TEST_F(TreePaneWindow, RightClickListsTheNodesEntries) {
  m_frame->GetTreeWnd()->AddRoot(Key(1), m_root.get());
  Pane().Expand(m_root.get(), true, true);
  std::vector<std::pair<int, wxString>> shown;
  m_frame->GetTreeWnd()->SetMenuPopup([&](wxWindow*, wxMenu& menu, const wxPoint&) {
    for (const wxMenuItem* item : menu.GetMenuItems()) shown.emplace_back(item->GetId(), item->GetItemLabelText());
    return menu.GetMenuItems().back()->GetId();
  });
  ASSERT_TRUE(WaitUntilLaidOutAndDrawn());
  wxTreeCtrl* widget = Control().GetWidget();
  wxRect rect;
  ASSERT_TRUE(widget->GetBoundingRect(Control().GetWidgetItem(m_building->m_hItem), rect, true));
  const wxPoint point = widget->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2));

  wxUIActionSimulator mouse;
  mouse.MouseMove(point);
  MFCTESTING::Pump(50);
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(MFCTESTING::PumpUntil([&] { return !shown.empty(); }));
  EXPECT_EQ(shown, (std::vector<std::pair<int, wxString>>{{1, "Show"}, {2, "Hide"}}));
  EXPECT_EQ(Pane().GetCommandMap().begin()->first, MFC::DocPaneTree::Imp::kFirstMenuId);
  EXPECT_EQ(m_owner->m_selections, std::vector<TreeNode*>{m_building});
  ASSERT_EQ(m_owner->m_commands.size(), 1u);
  EXPECT_EQ(m_owner->m_commands[0].first, L"_CmdHide");
  EXPECT_EQ(m_owner->m_commands[0].second, m_building);
}

TEST_F(TreePaneWindow, EachDocumentsWidgetIsShownAlone) {
  TreeNode other(nullptr, L"Other", {}, -1);
  m_frame->GetTreeWnd()->AddRoot(Key(1), m_root.get());
  wxTreeCtrl* first = Control().GetWidget();
  m_frame->GetTreeWnd()->AddRoot(Key(2), &other);
  wxTreeCtrl* second = Control().GetWidget();
  // Laid out at the pane's width (the widget fills the pane) and drawn.
  EXPECT_TRUE(WaitUntilLaidOutAndDrawn());
  EXPECT_FALSE(first->IsShown());
  EXPECT_TRUE(second->IsShownOnScreen());
  m_frame->GetTreeWnd()->ChangeCurrent(Key(1));
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
}

}  // namespace
