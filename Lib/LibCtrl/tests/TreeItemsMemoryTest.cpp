// The tree control kept in memory: handles, deletion with descendants, sorting, expansion, rows and selection.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "LibCtrl/CtTreeCtrlIF.h"
#include "LibCtrl/TreeItemsMemory.h"

namespace {

using CT::TreeItemId;
using CT::TreeItemsMemory;

// Exercises the tree model without a window or toolkit start: items are made under a parent
// handle, with 0 standing for the top level, and later calls name them by the handle returned. The
// tests follow a handle through insertion, sorting, expansion, hit testing and deletion, after
// which it must be refused or ignored. The owner here records selection changes, so that a test
// can count the notifications as well as read the selected item; its other callbacks do nothing.
class RecordingOwner : public CT::CtTreeCtrlIF {
 public:
  void CtTreeCtrlIF_Selchanged(TreeItemId item) override { m_selections.push_back(item); }
  void CtTreeCtrlIF_RightClick(const wxPoint&) override {}
  bool CtTreeCtrlIF_PreTranslateKeyDown(int) override { return false; }
  std::vector<TreeItemId> m_selections;
};

TEST(TreeItemsMemory, InsertsAsLastChildAndDeletesWithDescendants) {
  TreeItemsMemory tree;
  const TreeItemId site = tree.InsertItem(0, L"Site", 1, nullptr);
  const TreeItemId building = tree.InsertItem(site, L"Building", 2, nullptr);
  tree.InsertItem(building, L"Storey 1", 3, nullptr);
  tree.InsertItem(building, L"Storey 2", 3, nullptr);
  const TreeItemId views = tree.InsertItem(0, L"Views", 4, nullptr);
  // Dump indents by two spaces per level and lists items in order, so one string checks both
  // nesting and sequence.
  EXPECT_EQ(tree.Dump(), L"Site\n  Building\n    Storey 1\n    Storey 2\nViews\n");
  EXPECT_EQ(tree.GetCount(), 5u);
  EXPECT_EQ(tree.GetItemImage(building), 2);
  EXPECT_EQ(tree.GetParentItem(building), site);

  // Takes the two storeys along with the building, so the count falls from 5 to 2.
  tree.DeleteItem(building);
  EXPECT_EQ(tree.Dump(), L"Site\nViews\n");
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_FALSE(tree.IsItem(building));
  EXPECT_TRUE(tree.GetChildItems(building).empty());
  tree.DeleteItem(building);  // a handle of a deleted item is ignored
  EXPECT_TRUE(tree.IsItem(views));
}

// Handles are unique across controls and are not reused after DeleteAllItems. A stale or foreign
// handle can therefore be recognised as unknown instead of silently naming another item.
TEST(TreeItemsMemory, HandlesAreNeverGivenTwice) {
  TreeItemsMemory first;
  TreeItemsMemory second;
  const TreeItemId a = first.InsertItem(0, L"a", -1, nullptr);
  const TreeItemId b = second.InsertItem(0, L"b", -1, nullptr);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(second.IsItem(a));
  first.DeleteAllItems();
  const TreeItemId again = first.InsertItem(0, L"a", -1, nullptr);
  EXPECT_NE(again, a);
  EXPECT_FALSE(first.IsItem(a));
  EXPECT_EQ(first.GetCount(), 1u);
}

TEST(TreeItemsMemory, ParentOfAnotherControlAsserts) {
  TreeItemsMemory first;
  TreeItemsMemory second;
  const TreeItemId a = first.InsertItem(0, L"a", -1, nullptr);
  // The second tree does not know the handle, and an unknown parent is an assertion failure,
  // unlike DeleteItem, which ignores an unknown handle.
  EXPECT_THROW(second.InsertItem(a, L"b", -1, nullptr), EXCEPTION::ExceptionAssert);
}

TEST(TreeItemsMemory, SortsChildrenIgnoringCaseAndKeepsEqualTexts) {
  TreeItemsMemory tree;
  const TreeItemId parent = tree.InsertItem(0, L"P", -1, nullptr);
  const TreeItemId b = tree.InsertItem(parent, L"beam", -1, nullptr);
  const TreeItemId wallUpper = tree.InsertItem(parent, L"Wall", -1, nullptr);
  const TreeItemId a = tree.InsertItem(parent, L"Axis", -1, nullptr);
  const TreeItemId wallLower = tree.InsertItem(parent, L"wall", -1, nullptr);
  tree.InsertItem(b, L"z", -1, nullptr);
  tree.InsertItem(b, L"a", -1, nullptr);
  tree.SortChildren(parent);
  // Ignoring case gives Axis, beam, Wall, wall; a plain character comparison would put Wall before
  // beam. The two walls compare equal, so they must keep their insertion order, which takes a
  // stable sort.
  EXPECT_EQ(tree.GetChildItems(parent), (std::vector<TreeItemId>{a, b, wallUpper, wallLower}));
  // Not recursive: the grandchildren keep their order.
  EXPECT_EQ(tree.GetItemText(tree.GetChildItems(b)[0]), L"z");
}

TEST(TreeItemsMemory, ExpandTreeVisitsOnlyItemsWithChildren) {
  TreeItemsMemory tree;
  const TreeItemId root = tree.InsertItem(0, L"root", -1, nullptr);
  const TreeItemId leaf = tree.InsertItem(root, L"leaf", -1, nullptr);
  const TreeItemId group = tree.InsertItem(root, L"group", -1, nullptr);
  const TreeItemId inner = tree.InsertItem(group, L"inner", -1, nullptr);
  tree.InsertItem(inner, L"deep", -1, nullptr);

  // An item without children is left unexpanded even when asked for directly.
  tree.ExpandTree(leaf, true, true);
  EXPECT_FALSE(tree.IsExpanded(leaf));
  tree.ExpandTree(root, true, false);
  EXPECT_TRUE(tree.IsExpanded(root));
  EXPECT_FALSE(tree.IsExpanded(group));
  // The root is already expanded from the previous call, yet the recursion must still go down to
  // group and inner.
  tree.ExpandTree(root, true, true);
  EXPECT_TRUE(tree.IsExpanded(group));
  EXPECT_TRUE(tree.IsExpanded(inner));
  tree.ExpandTree(root, false, true);
  EXPECT_FALSE(tree.IsExpanded(root));
  EXPECT_FALSE(tree.IsExpanded(inner));
}

TEST(TreeItemsMemory, HitTestCountsTheRowsShown) {
  TreeItemsMemory tree;
  const TreeItemId root = tree.InsertItem(0, L"root", -1, nullptr);
  const TreeItemId child = tree.InsertItem(root, L"child", -1, nullptr);
  const TreeItemId other = tree.InsertItem(0, L"other", -1, nullptr);
  const int h = TreeItemsMemory::kRowHeight;
  // With root collapsed, other is the second row, so a point one pixel into that row hits it. Once
  // root is expanded, child takes that row and other moves down to the third.
  EXPECT_EQ(tree.HitTest({5, h + 1}), other);  // collapsed: the child has no row
  tree.Expand(root, true);
  EXPECT_EQ(tree.HitTest({5, 0}), root);
  EXPECT_EQ(tree.HitTest({5, h + 1}), child);
  EXPECT_EQ(tree.HitTest({5, 2 * h + 1}), other);
  EXPECT_EQ(tree.HitTest({5, 3 * h + 1}), 0u);
  // A point above the first row needs its own check: integer division rounds toward zero, so -3
  // divided by a row height above 3 would give row 0 and hit root.
  EXPECT_EQ(tree.HitTest({5, -3}), 0u);
}

TEST(TreeItemsMemory, SelectionTellsTheOwnerOnceAndEndsWithItsItem) {
  // Declared before the tree, which is given its address, so it is destroyed after the tree.
  RecordingOwner owner;
  TreeItemsMemory tree(&owner);
  const TreeItemId root = tree.InsertItem(0, L"root", -1, nullptr);
  const TreeItemId child = tree.InsertItem(root, L"child", -1, nullptr);
  tree.SelectItem(child);
  tree.SelectItem(child);
  EXPECT_EQ(owner.m_selections, std::vector<TreeItemId>{child});
  EXPECT_EQ(tree.GetSelectedItem(), child);
  // Deleting an ancestor clears the selection as well, but without a notification: the owner's
  // count stays at 1, so an owner that stores the selected handle does not hear that it has gone.
  tree.DeleteItem(root);
  EXPECT_EQ(tree.GetSelectedItem(), 0u);
  EXPECT_EQ(owner.m_selections.size(), 1u);
}

}  // namespace
