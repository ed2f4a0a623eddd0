// The project tree: hand-written models as a table of expected trees, icons and menus, the views half, captions
// in both languages, the update when the model changes (with undo), and the trees of every shared model.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "App/VelaTreeAccess.h"
#include "AppTestSupport.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValInt.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"

using namespace APPTEST;

namespace {

// One row of the parameterized tree test. The fixture is opened, the instances of deletedFirst are
// deleted before any tree exists, and the dump of the projects must equal tree character for
// character, where two spaces of indent are one level. A non-null line means the build must write
// that message ahead of its time line, so the pane then holds two lines instead of one.
struct TreeCase {
  const char* name;
  const char* fixture;
  std::vector<std::int64_t> deletedFirst;  // instances marked deleted before the tree is built
  const char* tree;                        // the projects' trees
  const wchar_t* line;                     // the command pane's line besides the time, or null
};

// The order of the rows counts: the search test further down takes kTrees[0] and kTrees[5] as its
// expected trees, so a new row belongs at the end. Deleting #31 and #21 in the second row removes
// just their own lines, and storey L2 stays without children. In the last row a branch ends when
// it comes back to a wall: W1, #40, W2, #41, W1 and no further, so a cycle of relationships gives
// a finite tree.
const TreeCase kTrees[] = {
    {"Basic",
     "tree_basic.ifc",
     {},
     "IfcProject (#1) P\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcSite (#2) S\n"
     "      IfcRelAggregates (#11)\n"
     "        IfcBuilding (#3) B\n"
     "          IfcRelAggregates (#12)\n"
     "            IfcBuildingStorey (#4) L1\n"
     "              IfcRelContainedInSpatialStructure (#30)\n"
     "                IfcWallStandardCase (#20) W1\n"
     "                IfcWall (#21) W2\n"
     "                IfcBuildingElementProxy (#23) X1\n"
     "            IfcBuildingStorey (#5) L2\n"
     "              IfcRelContainedInSpatialStructure (#31)\n"
     "          IfcRelContainedInSpatialStructure (#32)\n"
     "            IfcColumn (#22) C1\n",
     nullptr},
    {"DeletedBeforeTheTree",
     "tree_basic.ifc",
     {31, 21},
     "IfcProject (#1) P\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcSite (#2) S\n"
     "      IfcRelAggregates (#11)\n"
     "        IfcBuilding (#3) B\n"
     "          IfcRelAggregates (#12)\n"
     "            IfcBuildingStorey (#4) L1\n"
     "              IfcRelContainedInSpatialStructure (#30)\n"
     "                IfcWallStandardCase (#20) W1\n"
     "                IfcBuildingElementProxy (#23) X1\n"
     "            IfcBuildingStorey (#5) L2\n"
     "          IfcRelContainedInSpatialStructure (#32)\n"
     "            IfcColumn (#22) C1\n",
     nullptr},
    {"TwoProjects",
     "two_projects.ifc",
     {},
     "IfcProject (#1) P1\n"
     "IfcProject (#2) P2\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcSite (#3) S2\n",
     nullptr},
    {"SpaceBoundary",
     "space_boundary.ifc",
     {},
     "IfcProject (#1) P\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcBuildingStorey (#4) L1\n"
     "      IfcRelAggregates (#11)\n"
     "        IfcSpace (#40) R1\n"
     "          IfcRelSpaceBoundary (#41)\n"
     "      IfcRelContainedInSpatialStructure (#30)\n"
     "        IfcWall (#20) W1\n",
     nullptr},
    {"KindsLeftOut",
     "nests_declares.ifc",
     {},
     "IfcProject (#1) P\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcBuildingStorey (#4) L1\n"
     "      IfcRelContainedInSpatialStructure (#30)\n"
     "        IfcWall (#20) W1\n",
     L"The project tree leaves out these relationships: IfcRelDeclares (1), IfcRelNests (2)."},
    {"WallsConnectedBothWays",
     "connected_walls.ifc",
     {},
     "IfcProject (#1) P\n"
     "  IfcRelAggregates (#10)\n"
     "    IfcBuildingStorey (#4) L1\n"
     "      IfcRelContainedInSpatialStructure (#30)\n"
     "        IfcWall (#20) W1\n"
     "          IfcRelConnectsPathElements (#40)\n"
     "            IfcWall (#21) W2\n"
     "              IfcRelConnectsPathElements (#41)\n"
     "                IfcWall (#20) W1\n"
     "        IfcWall (#21) W2\n"
     "          IfcRelConnectsPathElements (#41)\n"
     "            IfcWall (#20) W1\n"
     "              IfcRelConnectsPathElements (#40)\n"
     "                IfcWall (#21) W2\n",
     nullptr},
};

class ProjectTree : public ::testing::TestWithParam<TreeCase> {
 protected:
  // Being a member of the fixture, the context exists before the test body opens its database and
  // is destroyed after that local database is gone.
  VelaTestContext m_context;
};

TEST_P(ProjectTree, FollowsTheRelationships) {
  const TreeCase& treeCase = GetParam();
  VelaDbDatabaseIfc db;
  db.Open(Fixture(treeCase.fixture));
  // Any message of the reader is a failure of its own, but the test goes on, so a fixture with a
  // mistake shows both the message and the tree it led to.
  for (const CString& message : db.m_stp->GetReadMessages()) {
    ADD_FAILURE() << Utf8(message);
  }
  // The instances are deleted with no update of the tree afterwards, because there is no tree yet:
  // it is the build itself that has to leave them out.
  for (const std::int64_t id : treeCase.deletedFirst) InstanceById(db, id)->Delete();
  // Lines written while the file was opened would shift the count and the index used below, so the
  // pane is emptied just before the build.
  m_context.ClearCommandPane();

  db.CreateTreeNode();

  EXPECT_EQ(DumpProjects(db), treeCase.tree);
  const std::vector<CString>& lines = m_context.GetCommandPane();
  // The check is fatal because lines[0] and lines.back() are read next. With a message expected,
  // lines[0] is the message and the time is lines[1]; without one, the time is the only line.
  ASSERT_EQ(lines.size(), treeCase.line ? 2u : 1u) << Utf8(m_context.GetCommandPaneText());
  if (treeCase.line) {
    EXPECT_EQ(lines[0], CString(treeCase.line));
  }
  // The milliseconds differ from run to run, so only the two ends of the line are compared: Find
  // giving 0 means the line begins with the text, and the last three characters close it.
  EXPECT_EQ(lines.back().Find(L"CreateTreeNode=["), 0);
  EXPECT_EQ(lines.back().Right(3), CString(L"]ms"));
}

// The row's name becomes the end of the test's name, as in
// Models/ProjectTree.FollowsTheRelationships/Basic. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, ProjectTree, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectTreeViews, TheRootHoldsTheViewsThenOneNodePerProject) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  const UTIL::TreeNode* root = db.CreateTreeNode();
  // The pointer returned is the root the database itself keeps, so the tests read it and do not
  // delete it.
  ASSERT_EQ(root, db.GetRootNode());
  EXPECT_EQ(DumpTree(root),
            "Project\n"
            "  Views\n"
            "    3D\n"
            "    Plan\n"
            "    Elevation\n"
            "    Section\n"
            "    Quantity\n"
            "    Search\n"
            "    Misc\n"
            "  IfcProject (#1) P1\n"
            "  IfcProject (#2) P2\n"
            "    IfcRelAggregates (#10)\n"
            "      IfcSite (#3) S2\n");
  // Fatal, since the next line indexes the list. The project nodes are the same ones that hang
  // under the root after the views, which the parent check confirms.
  ASSERT_EQ(db.GetProjectNodes().size(), 2u);
  EXPECT_EQ(db.GetProjectNodes()[0]->GetParent(), root);
}

TEST(ProjectTreeViews, CaptionsFollowTheLanguageAndMenusTheirKeys) {
  VelaTestContext context;
  // The language is set before the tree is built, as the captions expected below are the Japanese
  // ones. The caption 3D is the same in both languages.
  GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(1);
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  const UTIL::TreeNode* root = db.CreateTreeNode();
  EXPECT_EQ(DumpTree(root->GetChildren()[0]), "ビュー\n  3D\n  平面図\n  立面図\n  断面図\n  数量\n  検索\n  その他\n");
  EXPECT_EQ(Caption(*root), "プロジェクト");
  // The root's first child is the views group, and its second child, after 3D, is the plan group.
  // Its menu holds expand, collapse and then its own command, so the size must be 3 before entry 2
  // is read.
  const UTIL::TreeNode* plan = root->GetChildren()[0]->GetChildren()[1];
  ASSERT_EQ(plan->m_menus.size(), 3u);
  EXPECT_EQ(plan->m_menus[2].second, CString(L"_CmdViewPlan"));
}

// Takes the second part of each menu entry, the command, and leaves out the caption, so the
// comparisons do not depend on the language. The order of the entries is kept, which makes a menu
// with the right commands in another order fail.
std::vector<std::string> Commands(const UTIL::TreeNode& node) {
  std::vector<std::string> commands;
  for (const auto& [caption, command] : node.m_menus) commands.push_back(Utf8(command));
  return commands;
}

TEST(ProjectTreeViews, GroupMenusComeByKey) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  const UTIL::TreeNode* root = db.CreateTreeNode();
  const std::vector<std::string> expandCollapse{"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse"};
  // Copies the two common commands and appends one: with("_CmdViewPlan") gives expand, collapse,
  // _CmdViewPlan. The shared vector stays as it is for the next call.
  auto with = [&](const char* command) {
    std::vector<std::string> commands = expandCollapse;
    commands.push_back(command);
    return commands;
  };
  // The groups are addressed by position, in the order the views are dumped in the test above: 0
  // is 3D, 1 Plan, 2 Elevation, 3 Section, 4 Quantity, 5 Search, 6 Misc. A view inserted between
  // them moves each index after it.
  const auto& groups = root->GetChildren()[0]->GetChildren();
  EXPECT_EQ(Commands(*root), expandCollapse);
  EXPECT_EQ(Commands(*root->GetChildren()[0]), expandCollapse);
  EXPECT_TRUE(groups[0]->m_menus.empty());  // 3D
  EXPECT_EQ(Commands(*groups[1]), with("_CmdViewPlan"));
  EXPECT_EQ(Commands(*groups[2]), with("_CmdViewElevation"));
  EXPECT_EQ(Commands(*groups[3]), with("_CmdViewSection"));
  EXPECT_EQ(Commands(*groups[4]), with("_CmdViewQuantity"));
  EXPECT_EQ(Commands(*groups[5]), with("_CmdViewSearch"));
  EXPECT_TRUE(groups[6]->m_menus.empty());  // Misc
  // This test sets no language and expects the English caption. The ampersand is part of the
  // stored text and marks the access key.
  EXPECT_EQ(root->GetChildren()[0]->GetChildren()[1]->m_menus[0].first, CString(L"Expand(&E)"));
}

// What one instance of the fixture must get: the icon index of its node and the commands of its
// menu, in menu order.
struct IconCase {
  std::int64_t id;
  int icon;
  std::vector<std::string> commands;
};

TEST(ProjectTreeNodes, IconsAndMenusGoByEntityType) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("tree_basic.ifc"));
  db.CreateTreeNode();
  const std::vector<std::string> product{
      "_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdZoom", "_CmdDelete", "_CmdRegen", "_CmdHyperLink"};
  // The rows cover the differences between the menus: the project cannot be deleted but can create
  // a site, the site can create a building, the relationships offer only expand, collapse and
  // delete, and among these rows only the products (walls, column, proxy) have zoom. The two wall
  // types have the same icon, 12, though their entity types differ.
  const IconCase cases[] = {
      {1,
       7,
       {"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdRegen", "_CmdHyperLink", "_CmdCreateIfcSite"}},
      {2,
       8,
       {"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdDelete", "_CmdRegen", "_CmdHyperLink",
        "_CmdCreateIfcBuilding"}},
      {4, 10, {"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdDelete", "_CmdRegen", "_CmdHyperLink"}},
      {10, 35, {"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdDelete"}},
      {30, 35, {"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdDelete"}},
      {20, 12, product},
      {21, 12, product},
      {22, 11, product},
      {23, 36, product},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.id);
    const STPIF::Instance* instance = InstanceById(db, c.id);
    const TreeNodeInst* node = db.FindTreeNodeInst(instance);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_iconIndex, c.icon);
    // The icon can be asked for in two ways, from the node and by instance from the database. Both
    // must agree, or an icon looked up again would differ from the one given at the build.
    EXPECT_EQ(db.FindIconIndexByInst(instance), c.icon);
    EXPECT_EQ(Commands(*node), c.commands);
    // The nodes read the context-menu table's own list: one per table entry, whatever the entity type.
    EXPECT_TRUE(node->m_menus.IsSharedWith(db.findMenues(instance)));
    std::unique_ptr<UTIL::TreeNode> copy(node->Copy());
    EXPECT_TRUE(copy->m_menus.IsSharedWith(node->m_menus));
  }
  // The standard-case wall and the plain wall are different entity types served by one menu entry,
  // so they share a list, while the site comes from another entry.
  const TreeNodeInst* standardCase = db.FindTreeNodeInst(InstanceById(db, 20));
  const TreeNodeInst* wall = db.FindTreeNodeInst(InstanceById(db, 21));
  const TreeNodeInst* site = db.FindTreeNodeInst(InstanceById(db, 2));
  EXPECT_TRUE(standardCase->m_menus.IsSharedWith(wall->m_menus));
  EXPECT_FALSE(site->m_menus.IsSharedWith(wall->m_menus));
}

TEST(ProjectTreeNodes, SearchesByInstanceAndTypeSkipRemovedNodes) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("tree_basic.ifc"));
  db.CreateTreeNode();
  std::vector<std::string> walls;
  // The type is given in capitals and names the supertype, yet both walls are found: the search
  // ignores case and includes subtypes. The results come in tree order, so #20 is before #21.
  for (const TreeNodeInst* node : db.FindTreeNodeInstByType(L"IFCWALL")) walls.push_back(Caption(*node));
  EXPECT_EQ(walls, (std::vector<std::string>{"IfcWallStandardCase (#20) W1", "IfcWall (#21) W2"}));
  // The supertype of the relationships finds the three aggregations #10, #11 and #12 and the three
  // containments #30, #31 and #32.
  EXPECT_EQ(db.FindTreeNodeInstByType(L"IfcRelationship").size(), 6u);

  TreeNodeInst* w2 = db.FindTreeNodeInst(InstanceById(db, 21));
  ASSERT_NE(w2, nullptr);
  // Only the node is flagged here; the instance #21 stays undeleted in the model. The search must
  // go by the node's flag, so it answers null for #21, and the search by type is left with the
  // standard-case wall alone.
  w2->SetDeleted(true);
  EXPECT_EQ(db.FindTreeNodeInst(InstanceById(db, 21)), nullptr);
  EXPECT_EQ(db.FindTreeNodeInstByType(L"IfcWall").size(), 1u);
  // A removed node hides its subtree: the containment's elements go with it.
  db.FindTreeNodeInst(InstanceById(db, 30))->SetDeleted(true);
  // The node of #20 has no flag of its own. It is not found because the node of #30 above it is
  // flagged.
  EXPECT_EQ(db.FindTreeNodeInst(InstanceById(db, 20)), nullptr);
  EXPECT_EQ(db.FindTreeNodeInst(InstanceById(db, 999)), nullptr);
}

// Models whose relationships lead to the same instances along ever more paths stop at the node budget.
TEST(ProjectTreeNodes, RejoiningRelationshipsStopAtTheBudget) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("rejoining_walls.ifc"));
  const size_t instances = db.m_stp->GetDataInstMgr()->GetInstances().size();
  // The budget grows with the model: it is a fixed number of nodes for each instance, so a model
  // with twice the instances may have a tree twice as large before the build stops.
  const size_t budget = VelaDbDatabaseIfc::kNodesPerInstance * instances;
  context.ClearCommandPane();
  const UTIL::TreeNode* root = db.CreateTreeNode();
  // Only the projects' subtrees are summed; the root and the views are not part of the budget. The
  // sum must equal the budget exactly, so the build may neither stop early nor go one node over.
  size_t nodes = 0;
  for (const TreeNodeInst* project : db.GetProjectNodes()) nodes += CountNodes(project);
  EXPECT_EQ(nodes, budget);
  CString line;
  line.Format(
      L"The project tree stops at %d nodes: the relationships of the model lead to the same instances again "
      L"and again.",
      static_cast<int>(budget));
  // The message that the tree was cut comes first and the time line second. The cut tree is still
  // a usable one, which the root's caption below shows.
  ASSERT_EQ(context.GetCommandPane().size(), 2u);
  EXPECT_EQ(context.GetCommandPane()[0], line);
  EXPECT_EQ(Caption(*root), "Project");
}

// The document's tree in the tree pane follows changes of the model, and undo takes the changes back.
class ProjectTreeUpdate : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests may use the pointers
  // without checking them.
  void SetUp() override {
    m_document = m_context.OpenDocument(Fixture("tree_basic.ifc"));
    ASSERT_NE(m_document, nullptr);
    m_db = dynamic_cast<VelaDbDatabaseIfc*>(m_document->GetDatabase());
    ASSERT_NE(m_db, nullptr);
    m_undo = m_document->GetUndoMgr();
    // The mark is the point the first Undo of a test goes back to. Everything a test changes after
    // it, in the model and in the tree, is therefore taken back in one step.
    m_undo->Add(new UTIL::UndoUnitMark());
  }
  // The texts of the items shown under the instance's node, in the order shown.
  std::vector<std::string> Shown(std::int64_t id) {
    std::vector<std::string> texts;
    const TreeNodeInst* node = m_db->FindTreeNodeInst(InstanceById(*m_db, id));
    // A placeholder instead of an empty list, so that an instance without a node cannot be
    // mistaken for a node without children.
    if (!node) return {"<no node>"};
    // The items come from the pane's model and not from the node's children, because the two can
    // be in different order: the pane may be sorted while the node list keeps the order of
    // insertion.
    for (const UTIL::TreeNode* child : m_context.GetTreePaneModel().GetChildItems(node))
      texts.push_back(Caption(*child));
    return texts;
  }

  VelaTestContext m_context;
  // Set in SetUp and not freed by the fixture. They refer to the document opened through m_context
  // and must not be used beyond it.
  VelaDbDocument* m_document = nullptr;
  VelaDbDatabaseIfc* m_db = nullptr;
  UTIL::DocUndoMgr* m_undo = nullptr;
};

TEST_F(ProjectTreeUpdate, TheOpenedTreeIsShownAndExpanded) {
  VelaTreePaneModel& pane = m_context.GetTreePaneModel();
  const UTIL::TreeNode* root = m_db->GetRootNode();
  EXPECT_EQ(pane.GetRoot(m_document->GetVelaDoc()), root);
  // The pane has an item for each node of the tree, including those under a collapsed one: the
  // project's node is not expanded, yet its subtree is counted.
  EXPECT_EQ(pane.GetItemCount(), CountNodes(root));
  EXPECT_TRUE(pane.IsExpanded(root));
  EXPECT_TRUE(pane.IsExpanded(root->GetChildren()[0]));
  EXPECT_FALSE(pane.IsExpanded(m_db->GetProjectNodes()[0]));
}

TEST_F(ProjectTreeUpdate, AnElementAddedToAContainmentGetsASortedNode) {
  STPIF::Instance* wall = m_db->m_stp->CreateInstance(L"IfcWall");
  wall->SetStr(L"Name", L"A0");
  STPIF::Instance* containment = InstanceById(*m_db, 30);
  // The wall is joined through the containment's list, and only the containment is handed to the
  // update, which finds the new member there and makes its node. The name is set earlier, so that
  // the new node's caption has it.
  containment->GetAttrAggr(L"RelatedElements")->AddValueAsInst(wall);
  m_db->TreeNodeUpdate({containment});

  const CString added = wall->GetDispName();
  std::vector<std::string> expected{"IfcBuildingElementProxy (#23) X1", "IfcWall (#21) W2", Utf8(added),
                                    "IfcWallStandardCase (#20) W1"};
  // The new wall's id is not known beforehand, so its place is computed with a comparison that
  // ignores case. IfcBuildingElementProxy comes first and IfcWallStandardCase last, since the
  // blank after IfcWall sorts before a letter; between the two plain walls the ids decide,
  // compared as text.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return CString(a.c_str()).CompareNoCase(CString(b.c_str())) < 0;
  });
  EXPECT_EQ(Shown(30), expected);
  // The node list keeps the order of insertion.
  EXPECT_EQ(m_db->FindTreeNodeInst(containment)->GetChildren().back(), m_db->FindTreeNodeInst(wall));

  // One undo takes back the wall, the change of the containment's list and the node together; redo
  // brings the node back without another call of TreeNodeUpdate.
  m_undo->Undo();
  EXPECT_EQ(m_db->FindTreeNodeInst(wall), nullptr);
  EXPECT_EQ(Shown(30), (std::vector<std::string>{"IfcBuildingElementProxy (#23) X1", "IfcWall (#21) W2",
                                                 "IfcWallStandardCase (#20) W1"}));
  m_undo->Redo();
  EXPECT_NE(m_db->FindTreeNodeInst(wall), nullptr);
  EXPECT_EQ(Shown(30).size(), 4u);
}

TEST_F(ProjectTreeUpdate, ADeletedElementLosesItsNodeUntilUndo) {
  STPIF::Instance* w2 = InstanceById(*m_db, 21);
  // The order matters: the update looks at the state of the instance it is given, so the deletion
  // has to come first.
  w2->Delete();
  m_db->TreeNodeUpdate({w2});
  EXPECT_EQ(m_db->FindTreeNodeInst(w2), nullptr);
  // After a deletion the remaining items keep the order they had when the tree was opened, W1
  // before X1. After the undo below, which puts a node back, the items are in sorted order.
  EXPECT_EQ(Shown(30), (std::vector<std::string>{"IfcWallStandardCase (#20) W1", "IfcBuildingElementProxy (#23) X1"}));

  m_undo->Undo();
  EXPECT_FALSE(w2->IsDeleted());
  EXPECT_NE(m_db->FindTreeNodeInst(w2), nullptr);
  EXPECT_EQ(Shown(30), (std::vector<std::string>{"IfcBuildingElementProxy (#23) X1", "IfcWall (#21) W2",
                                                 "IfcWallStandardCase (#20) W1"}));
}

TEST_F(ProjectTreeUpdate, ADeletedRelationshipLosesItsNode) {
  STPIF::Instance* containment = InstanceById(*m_db, 32);
  // Only the relationship is deleted. The column #22 remains in the model but loses its node,
  // because the containment's node was the one place it was shown.
  containment->Delete();
  m_db->TreeNodeUpdate({containment});
  EXPECT_EQ(m_db->FindTreeNodeInst(containment), nullptr);
  EXPECT_EQ(m_db->FindTreeNodeInst(InstanceById(*m_db, 22)), nullptr);
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"IfcRelAggregates (#12)"}));
  m_undo->Undo();
  EXPECT_NE(m_db->FindTreeNodeInst(InstanceById(*m_db, 22)), nullptr);
}

TEST_F(ProjectTreeUpdate, ANewRelationshipJoinsUnderItsRelatingInstance) {
  STPIF::Instance* wall = m_db->m_stp->CreateInstance(L"IfcWall");
  STPIF::Instance* containment = m_db->m_stp->CreateInstance(L"IfcRelContainedInSpatialStructure");
  // The relating instance decides where the node goes: storey #5 already has containment #31, and
  // the new containment becomes another child of the same storey node.
  containment->SetInstance(L"RelatingStructure", InstanceById(*m_db, 5));
  containment->GetAttrAggr(L"RelatedElements")->AddValueAsInst(wall);
  m_db->TreeNodeUpdate({wall, containment});
  const TreeNodeInst* node = m_db->FindTreeNodeInst(containment);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetParent(), m_db->FindTreeNodeInst(InstanceById(*m_db, 5)));
  // The wall has no name, so its display name is trimmed at the end before it is compared with the
  // caption.
  EXPECT_EQ(Shown(containment->GetId()), (std::vector<std::string>{Utf8(wall->GetDispName().TrimRight())}));

  // A relationship whose relating instance has no node, or is unset, gets none.
  STPIF::Instance* loose = m_db->m_stp->CreateInstance(L"IfcRelAggregates");
  m_db->TreeNodeUpdate({loose});
  EXPECT_EQ(m_db->FindTreeNodeInst(loose), nullptr);
}

// The notices of an edit's writes followed once for all at the end of a batch (as the writes of an edit are) leave
// the tree as following each at once does: deletions of elements, of a containment with its element, of a storey's
// relationship, and an element added to a containment (created, then the containment's list changed). A batch
// whose writes are taken back and dropped leaves the tree as it was.
TEST_F(ProjectTreeUpdate, NoticesFollowedAtTheEndOfABatchLeaveTheTreeAsEachAtOnce) {
  // One edit, run three times below: followed at once, followed at the end of a batch, and
  // dropped. The ids are deleted in the order given, and the wall, if any, is added after them.
  struct Case {
    const char* name;
    std::vector<std::int64_t> deleted;
    bool addWall;
  };
  const Case cases[] = {
      {"two elements of one containment", {21, 20}, false}, {"a containment and its element", {32, 22}, false},
      {"the aggregation of the storeys", {12}, false},      {"an element added to a containment", {}, true},
      {"a wall deleted and another added", {23}, true},
  };
  // Each write is followed by its notice, in the order an edit makes them. The same code serves
  // both ways: outside a batch a notice updates the tree at once, inside one it is held until
  // Follow. The wall gets its node from the last notice, the one about the containment whose list
  // now has it.
  const auto edit = [&](const Case& c) {
    for (const std::int64_t id : c.deleted) {
      STPIF::Instance* instance = InstanceById(*m_db, id);
      instance->Delete();
      FollowDeletedInstance(instance);
    }
    if (c.addWall) {
      STPIF::Instance* wall = m_db->m_stp->CreateInstance(L"IfcWall");
      FollowCreatedInstance(wall);
      wall->SetStr(L"Name", L"A0");
      UpdateTreeNodesOfChangedInstance(wall);
      STPIF::Instance* containment = InstanceById(*m_db, 30);
      containment->GetAttrAggr(L"RelatedElements")->AddValueAsInst(wall);
      UpdateTreeNodesOfChangedInstance(containment);
    }
  };
  // The tree, with the id of the wall added (a new one each time) left out.
  const auto dump = [&] {
    std::string text = DumpProjects(*m_db);
    // Cuts the digits out of each caption of the added wall: with id 57, "(#57) A0" becomes "(#)
    // A0". After the cut, at is moved back to the closing bracket, whose position has changed, and
    // the search goes on one character later, so the same caption is not found again.
    for (std::size_t at = text.find(") A0"); at != std::string::npos; at = text.find(") A0", at + 1)) {
      const std::size_t id = text.rfind("(#", at);
      if (id != std::string::npos) {
        text.erase(id + 2, at - id - 2);
        at = id + 2;
      }
    }
    return text;
  };
  const std::string opened = dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit(c);
    const std::string atOnce = dump();
    // Without this check an edit that changes nothing in the tree would make the comparison with
    // the batch pass while proving nothing.
    EXPECT_NE(atOnce, opened);
    m_undo->Undo();
    ASSERT_EQ(dump(), opened);
    // The next run gets its own mark, so that its undo stops here. The fatal check before it
    // ensures that each run starts from the tree as it was opened.
    m_undo->Add(new UTIL::UndoUnitMark());

    {
      VelaModelNoticeBatch batch;
      edit(c);
      EXPECT_EQ(dump(), opened) << "nothing is followed before the batch ends";
      batch.Follow();
    }
    EXPECT_EQ(dump(), atOnce);
    m_undo->Undo();
    ASSERT_EQ(dump(), opened);
    m_undo->Add(new UTIL::UndoUnitMark());

    {
      VelaModelNoticeBatch batch;
      // The position is taken after the mark was added, so rolling back to it removes the writes
      // but leaves the mark for the next case. The notices are dropped first, so that none is left
      // to be followed for writes that are gone.
      const int before = m_undo->GetCurrent();
      edit(c);
      batch.Drop();
      m_undo->RollBack(before);
    }
    EXPECT_EQ(dump(), opened) << "taken back and dropped";
  }
}

// The first node of the instance that the walk over the projects' trees reaches, skipping flagged subtrees: what
// a search by instance answers.
const TreeNodeInst* FirstShownNode(const VelaDbDatabaseIfc& db, const STPIF::Instance* instance) {
  // A plain depth-first walk, kept simple so that it can serve as the measure for the database's
  // own search. It answers null when no shown node has the instance.
  for (const TreeNodeInst* project : db.GetProjectNodes()) {
    std::vector<const UTIL::TreeNode*> pending{project};
    while (!pending.empty()) {
      const UTIL::TreeNode* next = pending.back();
      pending.pop_back();
      const auto* node = dynamic_cast<const TreeNodeInst*>(next);
      // The children are not pushed for a flagged node, so its whole subtree is passed over,
      // whatever the flags below it.
      if (next->IsDeleted() || !node) continue;
      if (node->GetInstance() == instance) return node;
      // Pushed in reverse because the stack gives back the last one first: for children A and B, B
      // is pushed before A, A is taken next, and A's subtree is finished before B.
      pending.insert(pending.end(), next->GetChildren().rbegin(), next->GetChildren().rend());
    }
  }
  return nullptr;
}

// Searches by instance and the update of the tree through deletions (of an element, of a storey with its subtree,
// of a wall with several nodes), an element added, undo and redo: after each step the search answers for every
// instance of the model what the walk over the shown nodes reaches first, and the tree is the expected one.
TEST(ProjectTreeSearches, AnswerAsTheWalkThroughEditsUndoAndRedo) {
  enum class Action { kNone, kDelete, kAddWall, kUndo, kRedo };
  struct Step {
    Action action;
    std::int64_t id;   // the instance deleted, or the containment the new wall joins
    const char* tree;  // the projects' trees afterwards; null: not compared
  };
  struct Case {
    const char* name;
    const char* fixture;
    std::vector<Step> steps;
  };
  const char* basic = kTrees[0].tree;
  const char* basicWithoutL1 =
      "IfcProject (#1) P\n"
      "  IfcRelAggregates (#10)\n"
      "    IfcSite (#2) S\n"
      "      IfcRelAggregates (#11)\n"
      "        IfcBuilding (#3) B\n"
      "          IfcRelAggregates (#12)\n"
      "            IfcBuildingStorey (#5) L2\n"
      "              IfcRelContainedInSpatialStructure (#31)\n"
      "          IfcRelContainedInSpatialStructure (#32)\n"
      "            IfcColumn (#22) C1\n";
  // Taken by position from the table at the top: index 5 is the model of the two walls connected
  // both ways.
  const char* connected = kTrees[5].tree;
  // Each deletion or addition is one undo step. In the first case the last two undos bring back
  // containment #32 and then take the added wall away, which must give the opened tree again.
  // Trees with the added wall are not compared.
  const Case cases[] = {
      {"a storey and an element",
       "tree_basic.ifc",
       {{Action::kNone, 0, basic},
        {Action::kDelete, 4, basicWithoutL1},
        {Action::kUndo, 0, basic},
        {Action::kRedo, 0, basicWithoutL1},
        {Action::kUndo, 0, basic},
        {Action::kAddWall, 31, nullptr},
        {Action::kDelete, 32, nullptr},
        {Action::kUndo, 0, nullptr},
        {Action::kUndo, 0, basic}}},
      // W1 has three nodes, the relationships #40 and #41 two each. The tree after W1's deletion is not compared:
      // a relationship shown twice has only its first node updated (the update finds it by instance), so W1 stays
      // under the second node of #41.
      {"a wall with three nodes",
       "connected_walls.ifc",
       {{Action::kNone, 0, connected},
        {Action::kDelete, 20, nullptr},
        {Action::kUndo, 0, connected},
        {Action::kRedo, 0, nullptr},
        {Action::kDelete, 21,
         "IfcProject (#1) P\n  IfcRelAggregates (#10)\n    IfcBuildingStorey (#4) L1\n"
         "      IfcRelContainedInSpatialStructure (#30)\n"},
        {Action::kUndo, 0, nullptr},
        {Action::kUndo, 0, connected}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelaTestContext context;
    VelaDbDocument* document = context.OpenDocument(Fixture(c.fixture));
    ASSERT_NE(document, nullptr);
    auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    ASSERT_NE(db, nullptr);
    UTIL::DocUndoMgr* undo = document->GetUndoMgr();
    STPIF::Instance* added = nullptr;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      // Only the steps that edit get a mark. One set before an undo or redo would put a new entry
      // into the history between an undo and the redo that follows it.
      if (step.action == Action::kDelete || step.action == Action::kAddWall) undo->Add(new UTIL::UndoUnitMark());
      switch (step.action) {
        case Action::kNone:
          break;
        case Action::kDelete: {
          STPIF::Instance* instance = InstanceById(*db, step.id);
          ASSERT_NE(instance, nullptr);
          instance->Delete();
          db->TreeNodeUpdate({instance});
          break;
        }
        case Action::kAddWall: {
          added = db->m_stp->CreateInstance(L"IfcWall");
          STPIF::Instance* containment = InstanceById(*db, step.id);
          containment->GetAttrAggr(L"RelatedElements")->AddValueAsInst(added);
          db->TreeNodeUpdate({containment});
          ASSERT_NE(db->FindTreeNodeInst(added), nullptr);
          break;
        }
        case Action::kUndo:
          undo->Undo();
          break;
        case Action::kRedo:
          undo->Redo();
          break;
      }
      if (step.tree) {
        EXPECT_EQ(DumpProjects(*db), step.tree);
      }
      // The search is checked for each instance the model lists, not just the edited one, so a
      // stale answer about a neighbour is noticed too. Instances without a shown node count as
      // well: both sides must then be null.
      for (const auto& [sdai, instance] : db->m_stp->GetDataInstMgr()->GetInstances()) {
        EXPECT_EQ(db->FindTreeNodeInst(instance), FirstShownNode(*db, instance)) << Utf8(instance->GetDispName());
        // One project: searched alone, it answers the same.
        EXPECT_EQ(db->FindTreeNodeInst(instance, db->GetProjectNodes().front()), FirstShownNode(*db, instance));
      }
    }
  }
}

TEST(ProjectTreeNodes, CopiesAreParentlessAndOwnNothing) {
  VelaTestContext context;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("tree_basic.ifc"));
  UTIL::TreeNode* root = db.CreateTreeNode();
  TreeNodeInst* storey = db.FindTreeNodeInst(InstanceById(db, 4));
  ASSERT_NE(storey, nullptr);
  std::unique_ptr<UTIL::TreeNode> copy(storey->Copy());
  auto* instCopy = dynamic_cast<TreeNodeInst*>(copy.get());
  ASSERT_NE(instCopy, nullptr);
  EXPECT_EQ(instCopy->GetParent(), nullptr);
  EXPECT_TRUE(instCopy->GetChildren().empty());
  EXPECT_EQ(instCopy->GetInstance(), storey->GetInstance());
  EXPECT_EQ(instCopy->m_name, storey->m_name);
  EXPECT_EQ(instCopy->m_iconIndex, storey->m_iconIndex);
  EXPECT_EQ(instCopy->m_menus, storey->m_menus);
  // The copy is freed before the original is dumped: had it taken over the storey's children, the
  // dump below would lack them.
  copy.reset();
  EXPECT_EQ(DumpTree(storey),
            "IfcBuildingStorey (#4) L1\n  IfcRelContainedInSpatialStructure (#30)\n"
            "    IfcWallStandardCase (#20) W1\n    IfcWall (#21) W2\n"
            "    IfcBuildingElementProxy (#23) X1\n");

  const UTIL::TreeNode* plan = root->GetChildren()[0]->GetChildren()[1];
  std::unique_ptr<UTIL::TreeNode> planCopy(plan->Copy());
  // Copy is called through the base class and must still give the group's own type, with its menu
  // but without a parent.
  EXPECT_NE(dynamic_cast<TreeNodeViewGroupPlan*>(planCopy.get()), nullptr);
  EXPECT_EQ(planCopy->GetParent(), nullptr);
  EXPECT_EQ(planCopy->m_menus, plan->m_menus);
}

// The main 3D view's node refers to the view without owning it, and so does its copy.
TEST(ProjectTreeNodes, ViewNodesAndTheirCopiesReferToTheView) {
  VelaTestContext context;
  int view = 0;  // stands in for a view window: only its address is kept
  // Set before the tree is built, because the 3D node takes the view from the context at that
  // time. The pointer is only compared and must not be dereferenced, as there is no view object
  // behind it.
  context.m_view3DMain = reinterpret_cast<VelaMVViewIF*>(&view);
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  const UTIL::TreeNode* root = db.CreateTreeNode();
  const auto* node3d = dynamic_cast<const TreeNodeView3D*>(root->GetChildren()[0]->GetChildren()[0]);
  ASSERT_NE(node3d, nullptr);
  EXPECT_EQ(node3d->GetView(), context.m_view3DMain);
  std::unique_ptr<UTIL::TreeNode> copy(node3d->Copy());
  const auto* copy3d = dynamic_cast<const TreeNodeView3D*>(copy.get());
  ASSERT_NE(copy3d, nullptr);
  EXPECT_EQ(copy3d->GetView(), context.m_view3DMain);
  EXPECT_EQ(copy3d->GetParent(), nullptr);
  EXPECT_EQ(Caption(*copy3d), "3D");

  // This node is made directly, without parent or tree, with its caption given by the caller; the
  // copy must therefore carry the caption as well as the view.
  TreeNodeViewSpread spread(nullptr, context.m_view3DMain, L"Quantities of L1");
  EXPECT_EQ(Commands(spread),
            (std::vector<std::string>{"_CmdViewTreeNodesExpand", "_CmdViewTreeNodesCollapse", "_CmdExportAsCSV"}));
  std::unique_ptr<UTIL::TreeNode> spreadCopy(spread.Copy());
  EXPECT_EQ(Caption(*spreadCopy), "Quantities of L1");
  EXPECT_EQ(dynamic_cast<TreeNodeView*>(spreadCopy.get())->GetView(), context.m_view3DMain);
}

// Every shared model opens into a document whose project tree is shown; the number of nodes is printed.
TEST(ProjectTreeShared, EverySharedModelOpensWithItsTree) {
  const std::vector<std::filesystem::path> files = SharedIfcModels();
  // With no files the loop below would run zero times and the test would pass without having
  // opened a model.
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models under " << SharedData());
  VelaTestContext context;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    // One context serves all the models, so the pane is emptied for each; otherwise the lines of
    // an earlier model would be searched and printed with this one.
    context.ClearCommandPane();
    VelaDbDocument* document = context.OpenDocument(PLATFORM::FromNativePath(path.string()));
    ASSERT_NE(document, nullptr) << Utf8(context.GetCommandPaneText());
    auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->m_stp->GetSchema(), DeclaredSchema(path));
    EXPECT_FALSE(db->GetProjectNodes().empty());
    // The text is a part of the message written when the node budget is reached, and -1 means it
    // is absent. If that message is reworded, this text has to change with it, or the check will
    // pass for a tree that was cut.
    EXPECT_EQ(context.GetCommandPaneText().Find(L"stops at"), -1) << Utf8(context.GetCommandPaneText());
    const size_t nodes = CountNodes(db->GetRootNode());
    // The pane must show the tree of the document opened last, with one item for each of its
    // nodes, root and views included.
    EXPECT_EQ(context.GetTreePaneModel().GetItemCount(), nodes);
    std::cout << path.filename().string() << ": " << nodes << " nodes, "
              << db->m_stp->GetDataInstMgr()->GetInstances().size() << " instances; "
              << Utf8(context.GetCommandPaneText()) << "\n";
  }
}

}  // namespace
