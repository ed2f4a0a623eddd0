// The tree pane through the model-tree access functions: the node of a closing view, captions of renamed
// instances, and the order of descendants.
#include <gtest/gtest.h>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "App/VelaTreeAccess.h"
#include "AppTestSupport.h"
#include "LibStepcode/Instance.h"
#include "StandInViews.h"

namespace {

using namespace APPTEST;

template <class Node>
Node* FirstOf(UTIL::TreeNode* root) {
  std::vector<UTIL::TreeNode*> nodes;
  CollectTreeNodeDescendants(root, nodes);
  for (UTIL::TreeNode* node : nodes)
    if (auto* found = dynamic_cast<Node*>(node)) return found;
  return nullptr;
}

struct ModelWithPlans {
  VelaTestContext& context;
  VelaMVDoc* doc = nullptr;
  UTIL::TreeNode* plans = nullptr;
  std::unique_ptr<StandInView3D> first, second;
  TreeNodeViewPlan* firstNode = nullptr;
  TreeNodeViewPlan* secondNode = nullptr;

  explicit ModelWithPlans(VelaTestContext& c) : context(c) {
    VelaDbDocument* document = context.OpenDocument(Fixture("tree_basic.ifc"));
    if (!document) throw std::runtime_error("tree_basic.ifc did not open");
    doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
    plans = FirstOf<TreeNodeViewGroupPlan>(context.GetTreePaneModel().GetRoot(doc));
    first = std::make_unique<StandInView3D>(doc);
    second = std::make_unique<StandInView3D>(doc);
    firstNode = new TreeNodeViewPlan(plans, first.get(), L"L1");
    secondNode = new TreeNodeViewPlan(plans, second.get(), L"L2");
    context.SetActiveDocument(doc);
    context.GetTreePaneModel().AddTreeNode(firstNode);
    context.GetTreePaneModel().AddTreeNode(secondNode);
  }
};

TEST(TreeAccess, ClosingAPlanViewRemovesExactlyItsNodeForGood) {
  VelaTestContext context;
  ModelWithPlans model(context);
  const size_t units = model.doc->GetUndoMgr()->GetUnits().size();
  Remove(model.first.get());
  EXPECT_TRUE(model.firstNode->IsDeleted());
  EXPECT_FALSE(model.secondNode->IsDeleted());
  EXPECT_EQ(context.GetTreePaneModel().GetChildItems(model.plans), std::vector<UTIL::TreeNode*>{model.secondNode});
  // Not an undoable step: undo takes back the earlier insertion, never the removal.
  EXPECT_EQ(model.doc->GetUndoMgr()->GetUnits().size(), units);
  EXPECT_TRUE(model.doc->GetUndoMgr()->IsEnabled());
  model.doc->GetUndoMgr()->Undo();
  EXPECT_TRUE(model.firstNode->IsDeleted());
}

// A view of a document that is not the active one leaves its own document's tree.
TEST(TreeAccess, AViewOfAnotherDocumentLeavesItsOwnTree) {
  VelaTestContext context;
  ModelWithPlans model(context);
  VelaDbDocument* other = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(other, nullptr);
  context.SetActiveDocument(other->GetVelaDoc());
  context.GetTreePaneModel().ChangeCurrent(other->GetVelaDoc());
  const size_t otherUnits = other->GetVelaDoc()->GetUndoMgr()->GetUnits().size();
  Remove(model.second.get());
  EXPECT_TRUE(model.secondNode->IsDeleted());
  EXPECT_FALSE(model.firstNode->IsDeleted());
  EXPECT_EQ(other->GetVelaDoc()->GetUndoMgr()->GetUnits().size(), otherUnits);
  // A document whose window closed has no tree any more (its model went with it): nothing happens, and nothing
  // touches the deleted nodes (the sanitizer would say so).
  context.CloseDocument(model.doc);
  EXPECT_EQ(model.doc->m_velaDocument, nullptr);
  EXPECT_EQ(context.GetTreePaneModel().GetRoot(model.doc), nullptr);
  Remove(model.first.get());
  EXPECT_EQ(context.GetTreePaneModel().GetRoot(model.doc), nullptr);
  EXPECT_NE(context.GetTreePaneModel().GetRoot(other->GetVelaDoc()), nullptr);
  EXPECT_EQ(other->GetVelaDoc()->GetUndoMgr()->GetUnits().size(), otherUnits);
}

TEST(TreeAccess, CaptionsFollowOnlyTheFirstNodeUnderEachProject) {
  VelaTestContext context;
  VelaDbDocument* document = context.OpenDocument(Fixture("two_projects.ifc"));
  ASSERT_NE(document, nullptr);
  auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
  ASSERT_GE(db->GetProjectNodes().size(), 1u);
  TreeNodeInst* project = db->GetProjectNodes().front();
  STPIF::Instance* instance = project->GetInstance();
  const CString caption = project->m_name;
  UpdateTreeNodeCaptions({instance});
  EXPECT_EQ(context.GetTreePaneModel().GetItemText(project), instance->GetDispName());
  EXPECT_EQ(project->m_name, caption);
  // A renamed instance: its node keeps the new name as well, so an item made again for the node shows it.
  instance->SetStr(L"Name", L"Renamed project");
  UpdateTreeNodeCaptions({instance});
  EXPECT_EQ(context.GetTreePaneModel().GetItemText(project), instance->GetDispName());
  EXPECT_EQ(project->m_name, instance->GetDispName());
  EXPECT_NE(project->m_name.Find(L"Renamed project"), -1);
}

TEST(TreeAccess, TheSelectedNodeOfTheActiveDocumentsTree) {
  VelaTestContext context;
  ModelWithPlans model(context);
  VelaTreePaneModel& pane = context.GetTreePaneModel();
  UTIL::TreeNode* root = pane.GetRoot(model.doc);
  EXPECT_TRUE(GetSelectedTreeNodes().empty());
  pane.SelectNode(root);
  EXPECT_EQ(GetSelectedTreeNodes(), std::vector<UTIL::TreeNode*>{root});
  pane.SelectNode(model.secondNode);
  EXPECT_EQ(GetSelectedTreeNodes(), std::vector<UTIL::TreeNode*>{model.secondNode});
  // The selection goes with its item.
  pane.DeleteTreeNode(model.secondNode);
  EXPECT_TRUE(GetSelectedTreeNodes().empty());
  // Another document's tree shown in the pane is not the active document's.
  pane.SelectNode(model.firstNode);
  VelaDbDocument* other = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(other, nullptr);
  UTIL::TreeNode* otherRoot = pane.GetRoot(other->GetVelaDoc());
  pane.SelectNode(otherRoot);
  context.SetActiveDocument(model.doc);
  EXPECT_TRUE(GetSelectedTreeNodes().empty());
  context.SetActiveDocument(nullptr);
  EXPECT_TRUE(GetSelectedTreeNodes().empty());
}

TEST(TreeAccess, DescendantsChildrenFirstThenEachChildsOwn) {
  auto node = [](UTIL::TreeNode* parent) { return new UTIL::TreeNode(parent, CString(), {}, 0); };
  std::unique_ptr<UTIL::TreeNode> owner(node(nullptr));
  UTIL::TreeNode& root = *owner;
  UTIL::TreeNode* a = node(&root);
  UTIL::TreeNode* b = node(&root);
  UTIL::TreeNode* a1 = node(a);
  UTIL::TreeNode* a2 = node(a);
  UTIL::TreeNode* a11 = node(a1);
  UTIL::TreeNode* b1 = node(b);
  std::vector<UTIL::TreeNode*> nodes;
  CollectTreeNodeDescendants(&root, nodes);
  EXPECT_EQ(nodes, (std::vector<UTIL::TreeNode*>{a, b, a1, a2, a11, b1}));
}

}  // namespace
