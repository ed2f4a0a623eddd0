// The tree pane's logic over memory controls: roots per document, insertion and removal with undo, sorting of
// nodes put back, context menus, selections and keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibCtrl/TreeItemsMemory.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/VirtualKeys.h"

namespace {

using CT::TreeItemsMemory;
using MFC::DocPaneTree;
using UTIL::TreeNode;

// Drives DocPaneTree::Imp without a display by giving it two test doubles: an owner that supplies
// the undo history and records selections and commands, and a window that makes memory trees and
// answers menus. Each test builds on one small node tree from the TreePane fixture, attaches it
// under a made-up document key, and calls the pane as the program or the tree control would.
// Results are read back from three places: the text dump of the current tree, the flags and
// handles on the nodes, and the lists kept by the doubles. Undo tests put a mark into the history
// before the change, so that one Undo or Redo covers just that change.
class ModifiedFlag : public UTIL::ModifiedFlagIF {
 public:
  void SetModifiedFlag(BOOL modified) override { m_modified = modified != FALSE; }
  bool m_modified = false;
};

// Keeps what the pane reports in call order, so a test can check both that a call came and that no
// other did. The history is real, not a double: undo and redo run the pane's own units.
class RecordingOwner : public MFC::DocPaneTreeIF {
 public:
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override { return &m_undoMgr; }
  void DocPaneTreeIF_OnCommand(const CString& command, TreeNode* node) override {
    m_commands.emplace_back(command, node);
  }
  wxImageList* DocPaneTreeIF_GetImageList() override { return nullptr; }
  void DocPaneTreeIF_OnSelChanged(TreeNode* node) override { m_selections.push_back(node); }

  ModifiedFlag m_document;
  // Holds the address of m_document, so m_document is declared first and is destroyed last.
  UTIL::DocUndoMgr m_undoMgr{&m_document};
  std::vector<std::pair<CString, TreeNode*>> m_commands;
  std::vector<TreeNode*> m_selections;
};

// Memory trees; menus are recorded and answered with a chosen position (-1: dismissed).
class MemoryWindow : public DocPaneTree::Imp::WindowIF {
 public:
  std::unique_ptr<CT::TreeItemsIF> CreateTree(CT::CtTreeCtrlIF* owner, wxImageList*) override {
    return std::make_unique<TreeItemsMemory>(owner);
  }
  // Returns the id of the entry at position m_choose, or 0 for a dismissed menu and for a position
  // past the end. With m_choose 1 and the entries 33768 Show and 33769 Hide it returns 33769.
  int PopupMenu(CT::TreeItemsIF*, const std::vector<std::pair<int, CString>>& entries, const wxPoint&) override {
    m_menus.push_back(entries);
    return m_choose >= 0 && m_choose < static_cast<int>(entries.size()) ? entries[m_choose].first : 0;
  }
  void AdjustLayout(CT::TreeItemsIF*, const CString&) override { ++m_layouts; }
  // Keeps the released tree alive instead of destroying it, so a test can still ask a tree the
  // pane has given up whether it was emptied and hidden.
  void ReleaseTree(std::unique_ptr<CT::TreeItemsIF> tree) override { m_released.push_back(std::move(tree)); }

  std::vector<std::vector<std::pair<int, CString>>> m_menus;
  std::vector<std::unique_ptr<CT::TreeItemsIF>> m_released;
  int m_choose = -1;
  int m_layouts = 0;
};

// Makes a distinct document pointer for each number, 0x1000 for 1 and 0x2000 for 2. No document
// lies there: the pointer serves only as a key to compare and must not be followed.
MFC::MFCDoc* Key(int n) { return reinterpret_cast<MFC::MFCDoc*>(static_cast<std::uintptr_t>(0x1000 * n)); }

class TreePane : public ::testing::Test {
 protected:
  // The pane gets the addresses of the owner and the window, so both are declared before it and
  // outlive it.
  TreePane() : m_pane(&m_owner, &m_window, L"Project View") {
    // APP > { Building > { Storey 2, Storey 1 }, Views }
    m_root = std::make_unique<TreeNode>(nullptr, L"APP", TreeNode::MenuEntries{}, -1);
    m_building = new TreeNode(m_root.get(), L"Building", TreeNode::MenuEntries{}, 1);
    m_storey2 = new TreeNode(m_building, L"Storey 2", TreeNode::MenuEntries{}, 2);
    // The small s matters. A sort by character code puts "Storey 2" first, since S comes before s;
    // a sort that ignores case puts "storey 1" first. The nodes start in the other order, so a
    // test can tell whether a level has been sorted and by which rule.
    m_storey1 = new TreeNode(m_building, L"storey 1", TreeNode::MenuEntries{}, 2);
    m_views = new TreeNode(m_root.get(), L"Views", TreeNode::MenuEntries{}, 3);
  }

  // Needs a current tree, so a test calls it, or Shown, only after AddRoot. The cast to a
  // reference throws if the tree is of another type.
  TreeItemsMemory& Current() { return dynamic_cast<TreeItemsMemory&>(*m_pane.GetCurrentTree()); }
  std::wstring Shown() { return Current().Dump().GetString(); }
  // Begins a user step of the history: undo and redo go back and forth one step at a time.
  void BeginStep() { m_owner.m_undoMgr.Add(new UTIL::UndoUnitMark); }
  // Gives a point inside the node's row, for a right click: the row's index times the row height,
  // plus 2. With Building collapsed the rows are APP, Building, Views, so Views has index 2. The
  // node must be among the shown items, which is why tests expand the root before they click on
  // its children.
  wxPoint RowOf(const TreeNode* node) {
    const std::vector<CT::TreeItemId> rows = Current().GetShownItems();
    const auto it = std::find(rows.begin(), rows.end(), node->m_hItem);
    EXPECT_NE(it, rows.end());
    return {5, static_cast<int>(it - rows.begin()) * TreeItemsMemory::kRowHeight + 2};
  }

  RecordingOwner m_owner;
  MemoryWindow m_window;
  DocPaneTree::Imp m_pane;
  std::unique_ptr<TreeNode> m_root;
  TreeNode* m_building;
  TreeNode* m_storey2;
  TreeNode* m_storey1;
  TreeNode* m_views;
};

TEST_F(TreePane, AddRootShowsTheTreeAndRecordsTheRoot) {
  m_pane.AddRoot(Key(1), m_root.get());
  EXPECT_EQ(Shown(), L"APP\n  Building\n    Storey 2\n    storey 1\n  Views\n");
  EXPECT_EQ(m_pane.GetRoot(Key(1)), m_root.get());
  EXPECT_EQ(Current().GetItemNode(m_storey1->m_hItem), m_storey1);
  EXPECT_EQ(m_owner.m_undoMgr.GetUnits().size(), 1u);  // the root's insertion
  EXPECT_GT(m_window.m_layouts, 0);
}

// Attaching null keeps the document's key with an empty root, so GetRoot returns null here instead
// of asserting. The same root can be attached again, and its five nodes get their items back.
TEST_F(TreePane, AddRootWithNullEmptiesAndDetaches) {
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.AddRoot(Key(1), nullptr);
  EXPECT_EQ(Shown(), L"");
  EXPECT_EQ(m_pane.GetRoot(Key(1)), nullptr);
  m_pane.AddRoot(Key(1), m_root.get());
  EXPECT_EQ(m_pane.GetRoot(Key(1)), m_root.get());
  EXPECT_EQ(Current().GetCount(), 5u);
}

TEST_F(TreePane, GetRootOfADocumentNeverAttachedAsserts) {
  m_pane.AddRoot(Key(1), m_root.get());
  try {
    m_pane.GetRoot(Key(2));
    FAIL() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_THAT(std::wstring(e.GetMessage().GetString()),
                ::testing::HasSubstr(L"Expression=[m_roots.find(key) != m_roots.end()]"));
  }
}

// Attaching a root also makes its document current, which hides the tree shown before.
// ChangeCurrent swaps the two trees' visibility and makes no new tree.
TEST_F(TreePane, EachDocumentHasItsOwnTree) {
  TreeNode other(nullptr, L"Other", {}, -1);
  m_pane.AddRoot(Key(1), m_root.get());
  CT::TreeItemsIF* first = m_pane.GetCurrentTree();
  m_pane.AddRoot(Key(2), &other);
  CT::TreeItemsIF* second = m_pane.GetCurrentTree();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->IsShown());
  EXPECT_EQ(Shown(), L"Other\n");
  m_pane.ChangeCurrent(Key(1));
  EXPECT_EQ(m_pane.GetCurrentTree(), first);
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  EXPECT_EQ(m_pane.GetTrees().size(), 2u);
  // A tree detached while another is current is emptied; the current one stays.
  m_pane.DetachRoot(Key(2), &other);
  EXPECT_EQ(second->GetCount(), 0u);
  EXPECT_EQ(m_pane.GetCurrentTree(), first);
  EXPECT_EQ(m_pane.GetRoot(Key(2)), nullptr);
}

// A closed document leaves nothing in the pane: its root and its tree go, whether its tree was the current one
// or not; the tree goes to the window emptied and hidden. The pane then makes a fresh tree should the same key
// come again.
TEST_F(TreePane, ARemovedDocumentTakesItsTreeAndRootAlong) {
  TreeNode other(nullptr, L"Other", {}, -1);
  m_pane.AddRoot(Key(1), m_root.get());
  CT::TreeItemsIF* first = m_pane.GetCurrentTree();
  m_pane.AddRoot(Key(2), &other);
  CT::TreeItemsIF* second = m_pane.GetCurrentTree();
  m_pane.RemoveDocument(Key(1));  // not the current one
  EXPECT_EQ(m_pane.GetCurrentTree(), second);
  EXPECT_EQ(m_pane.GetTrees().size(), 1u);
  ASSERT_EQ(m_window.m_released.size(), 1u);
  EXPECT_EQ(m_window.m_released[0].get(), first);
  EXPECT_EQ(first->GetCount(), 0u);
  EXPECT_FALSE(first->IsShown());
  // Removal drops the key itself, so GetRoot asserts; after DetachRoot the key stays and GetRoot
  // returns null.
  EXPECT_THROW(m_pane.GetRoot(Key(1)), EXCEPTION::ExceptionAssert);
  m_pane.RemoveDocument(Key(2));  // the current one
  EXPECT_EQ(m_pane.GetCurrentTree(), nullptr);
  EXPECT_TRUE(m_pane.GetTrees().empty());
  EXPECT_EQ(m_window.m_released.size(), 2u);
  m_pane.RemoveDocument(Key(2));  // again: nothing
  m_pane.AdjustLayout();          // with no current tree
  EXPECT_EQ(m_window.m_released.size(), 2u);
  m_pane.AddRoot(Key(1), m_root.get());
  EXPECT_EQ(m_pane.GetTrees().size(), 1u);
  EXPECT_EQ(Current().GetCount(), 5u);
}

// Only Building carries the deleted flag. Its storeys are left out because filling the tree stops
// at a deleted node, not because they are marked too.
TEST_F(TreePane, DeletedNodeIsSkippedWithItsSubtreeEvenWhenAChildIsNot) {
  m_building->SetDeleted(true);
  m_pane.AddRoot(Key(1), m_root.get());
  EXPECT_EQ(Shown(), L"APP\n  Views\n");
  EXPECT_FALSE(m_storey1->IsDeleted());
}

TEST_F(TreePane, NodeShownAlreadyKeepsItsOneItem) {
  m_pane.AddRoot(Key(1), m_root.get());
  // The constructor links the node under Building, but it has no item until AddTreeNodeSub walks
  // Building's children. The two storeys that already have items are not inserted twice, and the
  // new one goes to the end, unsorted.
  auto* added = new TreeNode(m_building, L"Storey 3", {}, 2);
  m_pane.AddTreeNodeSub(m_building);
  EXPECT_EQ(Shown(), L"APP\n  Building\n    Storey 2\n    storey 1\n    Storey 3\n  Views\n");
  EXPECT_TRUE(Current().IsItem(added->m_hItem));
}

// A first insertion appends, so "annex" stands last; redo sorts the level it returns to, ignoring
// case, so "annex" moves before "Building". Only that level is sorted: "Storey 2" still precedes
// "storey 1" below Building. Undo keeps the node in memory and marks it deleted, which lets redo
// show the same node with its child.
TEST_F(TreePane, UndoOfAnInsertionRemovesAndRedoPutsBackSorted) {
  m_pane.AddRoot(Key(1), m_root.get());
  auto* wing = new TreeNode(m_root.get(), L"annex", {}, 1);
  new TreeNode(wing, L"Part", {}, 1);
  BeginStep();
  m_pane.AddTreeNode(wing);
  EXPECT_EQ(Shown(), L"APP\n  Building\n    Storey 2\n    storey 1\n  Views\n  annex\n    Part\n");
  m_owner.m_undoMgr.Undo();
  EXPECT_TRUE(wing->IsDeleted());
  EXPECT_EQ(Shown(), L"APP\n  Building\n    Storey 2\n    storey 1\n  Views\n");
  m_owner.m_undoMgr.Redo();
  EXPECT_FALSE(wing->IsDeleted());
  EXPECT_EQ(Shown(), L"APP\n  annex\n    Part\n  Building\n    Storey 2\n    storey 1\n  Views\n");
}

// The removed node was first among its siblings and comes back second, because undo sorts the
// level instead of restoring the old position.
TEST_F(TreePane, UndoOfARemovalPutsBackSortedAndRedoRemoves) {
  m_pane.AddRoot(Key(1), m_root.get());
  BeginStep();
  m_pane.DeleteTreeNode(m_storey2);
  EXPECT_TRUE(m_storey2->IsDeleted());
  EXPECT_EQ(Shown(), L"APP\n  Building\n    storey 1\n  Views\n");
  m_owner.m_undoMgr.Undo();
  EXPECT_FALSE(m_storey2->IsDeleted());
  EXPECT_EQ(Shown(), L"APP\n  Building\n    storey 1\n    Storey 2\n  Views\n");
  m_owner.m_undoMgr.Redo();
  EXPECT_TRUE(m_storey2->IsDeleted());
  EXPECT_EQ(Shown(), L"APP\n  Building\n    storey 1\n  Views\n");
}

// The names are attached as "b" then "a", so sorting the top level would show up as "a" before
// "b". The mark between the two insertions makes each its own step, hence two undos and two redos.
TEST_F(TreePane, RemovingTheRootSortsNothing) {
  TreeNode other(nullptr, L"b", {}, -1);
  TreeNode first(nullptr, L"a", {}, -1);
  m_pane.AddRoot(Key(1), &other);
  BeginStep();
  m_pane.AddTreeNode(&first);
  EXPECT_EQ(Shown(), L"b\na\n");
  m_owner.m_undoMgr.Undo();  // removes "a"
  m_owner.m_undoMgr.Undo();  // removes "b"
  EXPECT_EQ(Shown(), L"");
  m_owner.m_undoMgr.Redo();
  m_owner.m_undoMgr.Redo();
  EXPECT_EQ(Shown(), L"b\na\n");  // top-level items are never sorted
}

TEST_F(TreePane, WithoutUndoManagerNothingIsRecorded) {
  // Overrides only the history, so the pane meets a null manager. Deletion must still mark the
  // node and remove its item: five items become four.
  class NoUndoOwner : public RecordingOwner {
    UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override { return nullptr; }
  } owner;
  DocPaneTree::Imp pane(&owner, &m_window, L"");
  pane.AddRoot(Key(1), m_root.get());
  pane.DeleteTreeNode(m_views);
  EXPECT_TRUE(m_views->IsDeleted());
  EXPECT_EQ(dynamic_cast<TreeItemsMemory&>(*pane.GetCurrentTree()).GetCount(), 4u);
}

TEST_F(TreePane, NullNodesAndOwnersAssert) {
  EXPECT_THROW(m_pane.AddTreeNode(nullptr), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(m_pane.DeleteTreeNode(nullptr), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(DocPaneTree::Imp(nullptr, &m_window, L""), EXCEPTION::ExceptionAssert);
}

// Ids count up from 33768 by position in the menu. The second menu starts there again and replaces
// the command map, which then holds one entry, not four; an id is therefore valid only for the
// latest menu.
TEST_F(TreePane, MenusUseConsecutiveIdsAndEveryMenuStartsAgain) {
  m_building->m_menus = {{L"Show", L"_CmdShow"}, {L"Hide", L"_CmdHide"}, {L"Zoom", L"_CmdZoom"}};
  m_views->m_menus = {{L"New view", L"_CmdNewView"}};
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.Expand(m_root.get(), true, false);

  m_pane.CtTreeCtrlIF_RightClick(RowOf(m_building));
  ASSERT_EQ(m_window.m_menus.size(), 1u);
  EXPECT_EQ(m_window.m_menus[0],
            (std::vector<std::pair<int, CString>>{{33768, L"Show"}, {33769, L"Hide"}, {33770, L"Zoom"}}));
  m_pane.CtTreeCtrlIF_RightClick(RowOf(m_views));
  ASSERT_EQ(m_window.m_menus.size(), 2u);
  EXPECT_EQ(m_window.m_menus[1], (std::vector<std::pair<int, CString>>{{33768, L"New view"}}));
  EXPECT_EQ(m_pane.GetCommandMap().size(), 1u);
  EXPECT_TRUE(m_owner.m_commands.empty());  // both dismissed
}

// The click selects the node first, then shows its menu. Position 1 returns id 33769, which the
// pane looks up to hand the owner "_CmdHide" together with Building.
TEST_F(TreePane, OwnerGetsTheNodeOfAChosenEntryAndOfTheSelection) {
  m_building->m_menus = {{L"Show", L"_CmdShow"}, {L"Hide", L"_CmdHide"}};
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.Expand(m_root.get(), true, false);
  m_window.m_choose = 1;
  m_pane.CtTreeCtrlIF_RightClick(RowOf(m_building));
  EXPECT_EQ(m_owner.m_selections, std::vector<TreeNode*>{m_building});
  ASSERT_EQ(m_owner.m_commands.size(), 1u);
  EXPECT_EQ(m_owner.m_commands[0], std::make_pair(CString(L"_CmdHide"), m_building));
  EXPECT_EQ(m_pane.GetSelectedNode(), m_building);

  // A selection made in the control itself, without a click, reaches the owner by the same path.
  Current().SelectItem(m_views->m_hItem);
  EXPECT_EQ(m_owner.m_selections.back(), m_views);
  // An id that the last menu did not assign is an assertion, not a command to ignore.
  EXPECT_THROW(m_pane.OnCommand(40000), EXCEPTION::ExceptionAssert);
}

TEST_F(TreePane, RightClickOffTheItemsShowsNoMenu) {
  m_building->m_menus = {{L"Show", L"_CmdShow"}};
  m_pane.AddRoot(Key(1), m_root.get());
  // Forty row heights down is far below the five nodes' rows, so the point hits no item and the
  // selection stays as it was.
  m_pane.CtTreeCtrlIF_RightClick({5, 40 * TreeItemsMemory::kRowHeight});
  EXPECT_TRUE(m_window.m_menus.empty());
  EXPECT_TRUE(m_owner.m_selections.empty());
}

// A node without entries (as a view's node) is selected and shows no menu at all, not an empty one.
TEST_F(TreePane, NodeWithoutEntriesIsSelectedAndShowsNoMenu) {
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.CtTreeCtrlIF_RightClick(RowOf(m_root.get()));
  EXPECT_TRUE(m_window.m_menus.empty());
  EXPECT_EQ(m_owner.m_selections, std::vector<TreeNode*>{m_root.get()});
}

// True means the pane has used up the key, false that it goes on to others. Enter is taken without
// any effect: no selection, no command, no change to the tree.
TEST_F(TreePane, EnterIsTakenAndOtherKeysGoOn) {
  m_pane.AddRoot(Key(1), m_root.get());
  const std::wstring before = Shown();
  EXPECT_TRUE(m_pane.CtTreeCtrlIF_PreTranslateKeyDown(MFC::VK_RETURN));
  EXPECT_FALSE(m_pane.CtTreeCtrlIF_PreTranslateKeyDown(MFC::VK_ESCAPE));
  EXPECT_FALSE(m_pane.CtTreeCtrlIF_PreTranslateKeyDown('A'));
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(m_owner.m_selections.empty());
  EXPECT_TRUE(m_owner.m_commands.empty());
}

// A leaf never counts as expanded, whether it is named directly, as Views, or reached by the
// recursive walk, as "storey 1".
TEST_F(TreePane, ExpandOfAChildlessItemVisitsNothing) {
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.Expand(m_views, true, true);
  EXPECT_FALSE(Current().IsExpanded(m_views->m_hItem));
  m_pane.Expand(m_root.get(), true, true);
  EXPECT_TRUE(Current().IsExpanded(m_building->m_hItem));
  EXPECT_FALSE(Current().IsExpanded(m_storey1->m_hItem));
}

// Sorting goes by the item's text, not the node's name: "all views" moves before "Building", while
// "Views" would have stayed behind it. Names and child order of the nodes are untouched, so the
// widget's order and GetChildren may differ.
TEST_F(TreePane, SortAndTextOfItemsLeaveTheNodes) {
  m_pane.AddRoot(Key(1), m_root.get());
  m_pane.SetItemText(m_views, L"all views");
  m_pane.SortChildren(m_root.get());
  EXPECT_EQ(Shown(), L"APP\n  all views\n  Building\n    Storey 2\n    storey 1\n");
  EXPECT_EQ(m_views->m_name, L"Views");
  EXPECT_EQ(m_root->GetChildren()[1], m_views);
}

TEST_F(TreePane, FindTreeNodesByItemWalksDepthFirst) {
  m_pane.AddRoot(Key(1), m_root.get());
  std::vector<TreeNode*> found;
  MFC::FindTreeNodesByItem(m_root.get(), m_storey1->m_hItem, found);
  EXPECT_EQ(found, std::vector<TreeNode*>{m_storey1});
  // Two nodes carrying one handle are both found, in tree order.
  m_views->m_hItem = m_building->m_hItem;
  found.clear();
  MFC::FindTreeNodesByItem(m_root.get(), m_building->m_hItem, found);
  EXPECT_EQ(found, (std::vector<TreeNode*>{m_building, m_views}));
  found.clear();
  MFC::FindTreeNodesByItem(m_root.get(), 12345, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
