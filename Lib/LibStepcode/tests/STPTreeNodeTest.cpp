// Tree nodes bound to instances: the search by instance and the search by entity type.
#include <gtest/gtest.h>

#include <memory>

#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPTreeNode.h"

namespace {

using STPIF::STPTreeNode;

// Builds a small tree by hand and runs both node searches from its root. A search goes down
// through nodes bound to instances and stops at a node of another kind, so an instance below such
// a node is not found.
TEST(STPTreeNode, SearchesSkipOtherKindsOfNode) {
  std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  STPIF::Instance* project = document->CreateInstance(L"IfcProject");
  STPIF::Instance* site = document->CreateInstance(L"IfcSite");
  STPIF::Instance* wall = document->CreateInstance(L"IfcWallStandardCase");
  STPIF::Instance* hidden = document->CreateInstance(L"IfcWall");

  auto* root = new STPTreeNode(nullptr, L"project", {}, 0, project);
  // Declared after document, so the tree is released before the document whose instances its nodes
  // point to.
  std::unique_ptr<STPTreeNode> owner(root);
  auto* siteNode = new STPTreeNode(root, L"site", {}, 0, site);
  auto* wallNode = new STPTreeNode(siteNode, L"wall", {}, 0, wall);
  auto* group = new UTIL::TreeNode(root, L"views", {}, 0);  // a plain node hides what lies below it
  new STPTreeNode(group, L"hidden", {}, 0, hidden);

  EXPECT_EQ(root->FindTreeNodeInst(project), root);
  EXPECT_EQ(root->FindTreeNodeInst(wall), wallNode);
  EXPECT_EQ(root->FindTreeNodeInst(hidden), nullptr);
  std::vector<STPTreeNode*> walls;
  // Subtypes count, so the IfcWallStandardCase node matches; hidden is an exact IfcWall and is
  // still left out.
  root->FindTreeNodeInstByType(L"IfcWall", walls);
  EXPECT_EQ(walls, std::vector<STPTreeNode*>{wallNode});
  std::vector<STPTreeNode*> all;
  root->FindTreeNodeInstByType(L"IfcRoot", all);
  EXPECT_EQ(all, (std::vector<STPTreeNode*>{root, siteNode, wallNode}));
}

}  // namespace
