// The tree pane without a window: what it shows of a document's tree, removed nodes, undo units that put nodes
// back in sorted order, and the trees of several documents.
#include <gtest/gtest.h>

#include "App/VelaMVDoc.h"
#include "App/VelaTreePaneModel.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/UndoUnit.h"

using namespace APPTEST;

namespace {

// Checks the pane model through the text of its dump, where each level of the tree is indented by
// two spaces. Every test starts from a fresh four-node tree, hands its root to the pane with
// AddRoot, and then works on the nodes through the pane. Removals and insertions are recorded in
// the undo manager of m_doc, so a test steps through them there and compares the dump after each
// step.
class TreePaneModel : public ::testing::Test {
 protected:
  // root
  //   b
  //     b1
  //   a
  UTIL::TreeNode* Node(UTIL::TreeNode* parent, const wchar_t* name) {
    return new UTIL::TreeNode(parent, name, UTIL::TreeNode::MenuEntries(), 0);
  }
  void SetUp() override {
    m_root = std::make_unique<UTIL::TreeNode>(nullptr, L"root", UTIL::TreeNode::MenuEntries(), 0);
    // Made before a, so creation order differs from sorted order and a dump tells which of the two
    // is in use.
    m_b = Node(m_root.get(), L"b");
    m_b1 = Node(m_b, L"b1");
    m_a = Node(m_root.get(), L"a");
  }

  VelaMVDoc m_doc;
  // The lambda reads m_doc, which is declared first and so outlives the pane.
  VelaTreePaneModel m_pane{[this] { return m_doc.GetUndoMgr(); }};
  std::unique_ptr<UTIL::TreeNode> m_root;
  UTIL::TreeNode* m_b = nullptr;
  UTIL::TreeNode* m_b1 = nullptr;
  UTIL::TreeNode* m_a = nullptr;
};

TEST_F(TreePaneModel, ShowsTheRootWithItsDescendantsWithoutUndo) {
  m_pane.AddRoot(&m_doc, m_root.get());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  b\n    b1\n  a\n");
  EXPECT_EQ(m_pane.GetRoot(&m_doc), m_root.get());
  EXPECT_NE(m_b1->m_hItem, 0u);
  EXPECT_TRUE(m_doc.GetUndoMgr()->GetUnits().empty());
  EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(TreePaneModel, AFlaggedNodeHidesItsWholeSubtree) {
  m_b->SetDeleted(true);
  m_pane.AddRoot(&m_doc, m_root.get());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n");
  EXPECT_FALSE(m_pane.IsShown(m_b1));
}

TEST_F(TreePaneModel, UndoOfARemovalPutsTheNodeBackSorted) {
  m_pane.AddRoot(&m_doc, m_root.get());
  m_pane.DeleteTreeNode(m_b);
  EXPECT_TRUE(m_b->IsDeleted());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n");
  // Only b was passed to the removal, yet its child loses its item handle too.
  EXPECT_EQ(m_b1->m_hItem, 0u);
  m_doc.GetUndoMgr()->Undo();
  EXPECT_FALSE(m_b->IsDeleted());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n  b\n    b1\n");
  m_doc.GetUndoMgr()->Redo();
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n");
}

TEST_F(TreePaneModel, UndoOfAnInsertionRemovesTheNode) {
  m_pane.AddRoot(&m_doc, m_root.get());
  UTIL::TreeNode* c = Node(m_root.get(), L"C");
  m_pane.AddTreeNode(c);
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  b\n    b1\n  a\n  C\n");
  // A tree item only shows the model: its insertion is a step to undo but no change of the model.
  EXPECT_FALSE(m_doc.IsModified());
  // Besides flagging C as deleted, the undo leaves the siblings sorted: b, a becomes a, b.
  m_doc.GetUndoMgr()->Undo();
  EXPECT_TRUE(c->IsDeleted());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n  b\n    b1\n");
  m_doc.GetUndoMgr()->Redo();
  // Not character-code order, which would put C (67) before a (97).
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  a\n  b\n    b1\n  C\n");
}

TEST_F(TreePaneModel, ExpandsSortsAndRenamesItems) {
  m_pane.AddRoot(&m_doc, m_root.get());
  m_pane.Expand(m_root.get(), true, true);
  EXPECT_TRUE(m_pane.IsExpanded(m_root.get()));
  EXPECT_TRUE(m_pane.IsExpanded(m_b));
  EXPECT_FALSE(m_pane.IsExpanded(m_a));  // no children: nothing to expand
  m_pane.Expand(m_root.get(), false, false);
  EXPECT_FALSE(m_pane.IsExpanded(m_root.get()));
  // Collapsing the root without its descendants leaves the state of b alone.
  EXPECT_TRUE(m_pane.IsExpanded(m_b));
  m_pane.SetItemText(m_a, L"z");
  // Sorting goes by the item text: by m_name, a would move ahead of b.
  m_pane.SortChildren(m_root.get());
  EXPECT_EQ(Utf8(m_pane.Dump()), "root\n  b\n    b1\n  z\n");
  EXPECT_EQ(m_a->m_name, CString(L"a"));
}

TEST_F(TreePaneModel, EachDocumentHasItsTree) {
  VelaMVDoc other;
  UTIL::TreeNode otherRoot(nullptr, L"other", UTIL::TreeNode::MenuEntries(), 0);
  m_pane.AddRoot(&m_doc, m_root.get());
  m_pane.AddRoot(&other, &otherRoot);
  // The root added last becomes the current tree, the one that is dumped and counted.
  EXPECT_EQ(Utf8(m_pane.Dump()), "other\n");
  m_pane.ChangeCurrent(&m_doc);
  EXPECT_EQ(m_pane.GetItemCount(), 4u);
  m_pane.AddRoot(&other, nullptr);
  // A null root empties the tree but keeps the document's entry, so the lookup returns null
  // instead of asserting as it does for a document never added.
  EXPECT_EQ(m_pane.GetRoot(&other), nullptr);
  EXPECT_EQ(m_pane.GetItemCount(), 0u);
  m_pane.DetachRoot(&m_doc, &otherRoot);  // not its root: nothing happens
  EXPECT_EQ(m_pane.GetRoot(&m_doc), m_root.get());
  m_pane.DetachRoot(&m_doc, m_root.get());
  EXPECT_EQ(m_pane.GetRoot(&m_doc), nullptr);
  VelaMVDoc never;
  EXPECT_EQ(FailedAssertion([&] { m_pane.GetRoot(&never); }), "m_roots.find(key) != m_roots.end()");
  EXPECT_EQ(FailedAssertion([&] { m_pane.AddTreeNode(nullptr); }), "node");
}

}  // namespace
