// Tree nodes: ownership of children, copies that never delete twice, and deep trees without recursion.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/Util/UndoUnit.h"

namespace {

using UTIL::TreeNode;

// Logs its destruction into a shared journal.
class LoggedNode : public TreeNode {
 public:
  // The journal is borrowed, so it must outlive the node. Passing the parent to the base
  // constructor is what lists the node there, so the tests never add a child by hand.
  LoggedNode(TreeNode* parent, const wchar_t* name, std::vector<CString>* journal)
      : TreeNode(parent, name, {}, 0), m_journal(journal) {}
  // A derived destructor body runs before the base destructor, so m_name is still alive here and
  // the node is logged before the base deletes its children. That is why a parent comes before its
  // children in the journal.
  ~LoggedNode() override { m_journal->push_back(m_name); }
  std::vector<CString>* m_journal;
};

TEST(TreeNode, RootHasNoParentAndNoChildren) {
  TreeNode app(nullptr, L"APP", {}, -1);
  EXPECT_EQ(nullptr, app.GetParent());
  EXPECT_TRUE(app.GetChildren().empty());
  EXPECT_EQ(CString(L"APP"), app.m_name);
  EXPECT_EQ(-1, app.m_iconIndex);
  EXPECT_EQ(0u, app.m_hItem);
  EXPECT_FALSE(app.m_bDeleted);
}

TEST(TreeNode, ChildrenKeepCreationOrderAndDieWithTheParent) {
  std::vector<CString> journal;
  auto* root = new LoggedNode(nullptr, L"root", &journal);
  auto* a = new LoggedNode(root, L"a", &journal);
  auto* b = new LoggedNode(root, L"b", &journal);
  // The pointer can be dropped because the constructor has already handed the new node to its
  // parent a, which deletes it later.
  new LoggedNode(a, L"a1", &journal);
  auto* c = new LoggedNode(root, L"c", &journal);
  // The list holds direct children only: a1 belongs to a and does not appear here.
  EXPECT_EQ((std::vector<TreeNode*>{a, b, c}), root->GetChildren());
  EXPECT_EQ(root, b->GetParent());
  delete root;
  // Depth first, each node before its children, children in order.
  EXPECT_EQ((std::vector<CString>{L"root", L"a", L"a1", L"b", L"c"}), journal);
}

// The constructor has already put the child into root's list, so the explicit AddChildren is the
// second attempt and must throw.
TEST(TreeNode, AddingAChildTwiceFailsTheAssertion) {
  TreeNode root(nullptr, L"root", {}, 0);
  auto* child = new TreeNode(&root, L"child", {}, 0);
  try {
    root.AddChildren(child);
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // Find gives -1 when the text is absent. Looking for the asserted expression shows that the
    // duplicate check threw, and not some other assertion.
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[!HasChild(child)]")) << CStringA(e.m_msg).GetString();
  }
  // The refused call must leave the list as it was. A second entry would make root delete the
  // child twice.
  EXPECT_EQ(1u, root.GetChildren().size());
}

TEST(TreeNode, CopyCarriesTheMembersAndListsTheSameChildren) {
  TreeNode root(nullptr, L"root", {}, 0);
  auto* node = new TreeNode(&root, L"Storey 1", {{L"Delete", L"_CmdDelete"}, {L"Rename", L"_CmdRename"}}, 5);
  auto* child = new TreeNode(node, L"Wall", {}, 7);
  node->m_hItem = 0x1234;
  node->m_bDeleted = true;
  // The caller owns the copy. It is declared after root and therefore destroyed before it, while
  // the parent it points to still exists.
  std::unique_ptr<TreeNode> copy(node->Copy());
  EXPECT_EQ(node->m_name, copy->m_name);
  EXPECT_EQ(5, copy->m_iconIndex);
  EXPECT_EQ(node->m_menus, copy->m_menus);
  EXPECT_EQ(0x1234u, copy->m_hItem);
  EXPECT_TRUE(copy->m_bDeleted);
  EXPECT_EQ(&root, copy->GetParent());
  EXPECT_FALSE(root.HasChild(copy.get())) << "the parent does not list the copy";
  EXPECT_EQ((std::vector<TreeNode*>{child}), copy->GetChildren());
  // Listing and owning are separate: the copy lists the same child pointer, but only the source
  // may delete it. Otherwise destroying both would free the child twice.
  EXPECT_FALSE(copy->OwnsChild(child));
  EXPECT_TRUE(node->OwnsChild(child));
}

TEST(TreeNode, NodesGivenOneMenuListShareItAndANewListChangesOnlyItsNode) {
  const UTIL::TreeNodeMenus storeyMenus{{L"Delete", L"_CmdDelete"}, {L"Rename", L"_CmdRename"}};
  TreeNode root(nullptr, L"root", {}, 0);
  auto* first = new TreeNode(&root, L"Storey 1", storeyMenus, 5);
  auto* second = new TreeNode(&root, L"Storey 2", storeyMenus, 5);
  // A copied node takes a share of the menu list too, so the list now has four holders:
  // storeyMenus, first, second and copy.
  std::unique_ptr<TreeNode> copy(first->Copy());
  EXPECT_TRUE(first->m_menus.IsSharedWith(storeyMenus));
  EXPECT_TRUE(second->m_menus.IsSharedWith(storeyMenus));
  EXPECT_TRUE(copy->m_menus.IsSharedWith(storeyMenus));

  // Assignment gives this node a list of its own and does not write into the shared entries.
  // second goes from two entries to one, while first, copy and storeyMenus keep Delete and Rename.
  second->m_menus = {{L"Hide", L"_CmdHide"}};
  ASSERT_EQ(1u, second->m_menus.size());
  EXPECT_EQ(CString(L"_CmdHide"), second->m_menus[0].second);
  EXPECT_EQ(storeyMenus, first->m_menus);
  EXPECT_EQ(storeyMenus, copy->m_menus);
  ASSERT_EQ(2u, first->m_menus.size());
  EXPECT_EQ(CString(L"Rename"), first->m_menus[1].first);
}

// One comparison of two menu lists. The test checks it in both directions, so a case needs to be
// written in one order only.
struct MenusCase {
  const char* what;
  UTIL::TreeNodeMenus left;
  UTIL::TreeNodeMenus right;
  bool equal;
};

TEST(TreeNodeMenus, EqualWhenTheyHoldTheSameEntriesInTheSameOrder) {
  const UTIL::TreeNodeMenus shared{{L"Show", L"_CmdShow"}};
  // The first case sets a default-made list against one built from an empty entry container, which
  // must count as equal. "made apart" has equal entries in separate lists, so comparing the
  // identity of the lists would not be enough.
  const MenusCase cases[] = {
      {"none and none", {}, UTIL::TreeNodeMenus::Entries(), true},
      {"one list", shared, shared, true},
      {"made apart", shared, {{L"Show", L"_CmdShow"}}, true},
      {"another command", shared, {{L"Show", L"_CmdHide"}}, false},
      {"another caption", shared, {{L"Hide", L"_CmdShow"}}, false},
      {"none and one", {}, shared, false},
      {"order", {{L"A", L"_A"}, {L"B", L"_B"}}, {{L"B", L"_B"}, {L"A", L"_A"}}, false},
  };
  for (const MenusCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.equal, c.left == c.right);
    EXPECT_EQ(c.equal, c.right == c.left);
    EXPECT_EQ(c.left.size() == 0, c.left.empty());
    // Walking from begin to end must give as many entries as size reports, also for the lists
    // without entries, where both are 0.
    EXPECT_EQ(c.left.size(), static_cast<std::size_t>(std::distance(c.left.begin(), c.left.end())));
  }
}

TEST(TreeNode, CopyAndSourceNeverDeleteTheChildrenTwice) {
  std::vector<CString> journal;
  // Copy destroyed first, then the source.
  {
    auto* source = new LoggedNode(nullptr, L"source", &journal);
    new LoggedNode(source, L"child", &journal);
    // LoggedNode does not override Copy, so the copy is a plain TreeNode and logs nothing itself.
    // An entry in the journal at this point could only mean that the child had been deleted with
    // the copy.
    delete source->Copy();
    EXPECT_TRUE(journal.empty());
    delete source;
    EXPECT_EQ((std::vector<CString>{L"source", L"child"}), journal);
  }
  // Source destroyed first: the copy's list is stale but the copy never touches it.
  journal.clear();
  {
    auto* source = new LoggedNode(nullptr, L"source", &journal);
    new LoggedNode(source, L"child", &journal);
    TreeNode* copy = source->Copy();
    // From here on the copy's list points to a destroyed child. Deleting the copy is still allowed
    // because it owns none of its listed children, but walking it would not be.
    delete source;
    delete copy;
    EXPECT_EQ((std::vector<CString>{L"source", L"child"}), journal);
  }
}

TEST(TreeNode, AssignmentDeletesOnlyTheChildrenNoLongerListed) {
  std::vector<CString> journal;
  TreeNode a(nullptr, L"a", {}, 0);
  auto* kept = new LoggedNode(&a, L"kept", &journal);
  auto* dropped = new LoggedNode(&a, L"dropped", &journal);
  TreeNode snapshot = a;  // lists both, owns neither
  // The snapshot does not own the node, so releasing it just shortens the snapshot's list. The
  // node stays alive and a still lists and owns it.
  snapshot.ReleaseChild(dropped);
  // a owns kept and dropped but now takes over a list with kept alone. dropped would have no owner
  // left, so the assignment deletes it; kept stays owned by a, although the snapshot it came from
  // owned nothing.
  a = snapshot;
  EXPECT_EQ((std::vector<CString>{L"dropped"}), journal);
  EXPECT_TRUE(a.OwnsChild(kept)) << "a owned kept before and still lists it";
  EXPECT_EQ((std::vector<TreeNode*>{kept}), a.GetChildren());
}

TEST(TreeNode, ReleasedChildIsNoLongerDeletedByTheParent) {
  // make_unique cannot deduce a type from bare braces, so the empty menu list is spelled out here,
  // unlike in the direct constructor calls.
  auto root = std::make_unique<TreeNode>(nullptr, L"root", TreeNode::MenuEntries{}, 0);
  auto* child = new TreeNode(root.get(), L"child", {}, 0);
  // The result tells whether the node was listed: true for the first call, false for the second.
  // After the first one the caller has to delete the child.
  EXPECT_TRUE(root->ReleaseChild(child));
  EXPECT_FALSE(root->ReleaseChild(child));
  root.reset();
  EXPECT_EQ(CString(L"child"), child->m_name);
  delete child;
}

TEST(TreeNode, DeepChainIsWalkedAndDeletedWithoutRecursion) {
  constexpr int kDepth = 1000000;  // far deeper than a recursive destructor's stack would allow
  auto* root = new TreeNode(nullptr, L"0", {}, 0);
  TreeNode* tip = root;
  // Each new node becomes the only child of the one before. Root plus the 999999 nodes made for i
  // = 1 to 999999 gives kDepth nodes.
  for (int i = 1; i < kDepth; ++i) tip = new TreeNode(tip, L"", {}, i);
  int visited = 0;
  root->Walk([&](TreeNode&) {
    ++visited;
    return true;
  });
  EXPECT_EQ(kDepth, visited);
  delete root;
}

// The callback's result decides about the subtree below a node, not about the rest of the walk.
// For b it returns false, so b1 is never visited, yet the sibling c still is.
TEST(TreeNode, WalkSkipsTheSubtreesOfDeletedNodes) {
  TreeNode root(nullptr, L"root", {}, 0);
  auto* a = new TreeNode(&root, L"a", {}, 0);
  new TreeNode(a, L"a1", {}, 0);
  auto* b = new TreeNode(&root, L"b", {}, 0);
  new TreeNode(b, L"b1", {}, 0);
  new TreeNode(&root, L"c", {}, 0);
  b->m_bDeleted = true;
  std::vector<CString> shown;
  root.Walk([&](TreeNode& node) {
    if (node.m_bDeleted) return false;
    shown.push_back(node.m_name);
    return true;
  });
  EXPECT_EQ((std::vector<CString>{L"root", L"a", L"a1", L"c"}), shown);
}

TEST(TreeNode, UndoOfARemovalFlipsTheDeletedMark) {
  TreeNode root(nullptr, L"root", {}, 0);
  auto* node = new TreeNode(&root, L"view", {}, 0);
  node->SetDeleted(true);
  // The node is marked before the unit is made, because the unit describes a deletion already
  // done: Undo clears the mark and Redo sets it again.
  UTIL::UndoUnitDel2<TreeNode> unit(node);
  unit.Undo();
  EXPECT_FALSE(node->IsDeleted());
  unit.Redo();
  EXPECT_TRUE(node->IsDeleted());
}

// A subclass overriding Copy the way the application's nodes do.
class ProjectNode : public TreeNode {
 public:
  explicit ProjectNode(TreeNode* parent) : TreeNode(parent, L"Project", {}, 1) {}
  ProjectNode* Copy() const override {
    // The new node starts without a parent, so no parent lists it and the caller is its owner. The
    // assignment then brings over the base part and m_units together.
    auto* node = new ProjectNode(nullptr);
    *node = *this;
    return node;
  }
  int m_units = 3;
};

TEST(TreeNode, SubclassCopyKeepsItsOwnMembers) {
  ProjectNode project(nullptr);
  new TreeNode(&project, L"Site", {}, 2);
  // A value other than the default 3 is needed, or a copy that lost the member would look right.
  project.m_units = 9;
  std::unique_ptr<ProjectNode> copy(project.Copy());
  EXPECT_EQ(9, copy->m_units);
  EXPECT_EQ(1u, copy->GetChildren().size());
  EXPECT_FALSE(copy->OwnsChild(copy->GetChildren()[0]));
}

}  // namespace
