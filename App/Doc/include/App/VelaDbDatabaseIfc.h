// The database of an IFC (or other STEP) file: the STEP document, the project tree with its update as the model
// changes, and the measured values of the representation items that meshing reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "App/TreeIcon.h"
#include "App/VelaContextMenus.h"
#include "App/VelaDbDatabaseA.h"

namespace LIBIFC {
class MesherIfcStepcodeResultA;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

class VisualDataCreator;
class VelaLongTask;

class TreeNodeInst;

class VELA_EXPORT VelaDbDatabaseIfc : public VelaDbDatabaseA {
 public:
  // Measured values per representation item, one map per kind: 0 volume, 1 surface area, 2 total edge length,
  // 3 sweep length. One item may hold several values of a kind.
  using PropertyMap = std::unordered_multimap<STPIF::Instance*, double>;
  // The relationships of the model by the STEP id of their relating instance, in model order.
  using RelationIndex = std::unordered_map<std::int64_t, std::vector<STPIF::Instance*>>;

  VelaDbDatabaseIfc();
  // Deletes the STEP document (and with it every instance and its attached data), then the tree.
  ~VelaDbDatabaseIfc() override;

  // An empty model of the schema of the integer system variable "IFC_SCHEMA" (0 header only, 1 IFC2X3, 2 IFC4;
  // assertion "-1 < schema && schema < 3"). No definition of the application declares the variable, so the lookup
  // fails unless an add-in's definitions do.
  void New() override;
  // Opens the file (an empty path: New) with the context's model listener and progress sink and the undo manager
  // of the owning document; a second Open fails the assertion "m_stp == NULL" and leaves the model as it is. An
  // unsupported or unreadable file throws the STEP layer's CString and leaves m_stp null. Then CreateAuxData.
  void Open(const CString& path) override;
  // Attaches an empty VelaAuxIfcElement to every product of every storey of every building, replacing what was
  // attached; products outside storeys get none.
  void CreateAuxData() override;
  // Writes the model to the path unchanged (no extension is added), validating first when the system variable
  // "ValidationAsWritingAIFCFile" is on; an empty path fails the assertion "fileName != _T(\"\")". A plain save
  // prints the lines of InstancesLeftIncomplete when there are any.
  void SaveAs(const CString& path) override;
  // The instances that edits since the model was read left with a mandatory value unset, referring to a deleted
  // instance or otherwise keeping the validated save from writing them (made, written or referring to a deleted
  // one: STPIF::FindLeftByEdits): a heading line with their count, a line for each of the first ten ("#id Entity:
  // attributes") and one with how many more. Empty when there is none.
  std::vector<CString> InstancesLeftIncomplete() const;

  // (Re)builds the visual data of the listed products (empty: the whole model): meshes first, and only when the
  // run was not cancelled the old meshes are marked deleted (DeleteVisualData) and the new ones made; a
  // cancelled run keeps the display as it was and prints "*Cancel*". Grid meshes join the lists of the
  // document's main 3D view, section planes are rebuilt, the new meshes of a source whose old ones were selected
  // are selected, and the property maps take the run's values (all of
  // them for the whole model, else only the keys the run measured). The mesher's messages are reported once,
  // the model's path first. False when the run was cancelled.
  bool CreateVisualData(const std::vector<STPIF::Instance*>& products);
  // What CreateVisualData does once the creator's mesher gave its results (tests feed results of their own).
  bool ApplyVisualData(const std::vector<STPIF::Instance*>& products, VisualDataCreator& creator,
                       std::vector<LIBIFC::MesherIfcStepcodeResultA*> results);
  // The database's self-test on the self-test folder's models, in two steps the self-test command runs one by one:
  // 1 opens "door.ifc", sets the depth of its swept solid #142 to 8000 and makes the visual data of its one
  // IfcWallStandardCase again; 2 opens "window.ifc", sets the first coordinate of the point #214 to 3000 and makes
  // the visual data of the window #240 again. Failures are the errors of the operations; a missing instance fails
  // an assertion naming it. UnitTest runs both.
  static void UnitTest();
  static void UnitTestStep(int step);
  // Marks deleted, undoably, the meshes of the listed instances and of the openings voiding them or the elements
  // they void (empty: of every instance), in the document's model and in its 3D views' models.
  void DeleteVisualData(const std::vector<STPIF::Instance*>& instances);

  // The project tree: the root, the Views group with its groups, and one instance tree per IfcProject. Prints
  // "CreateTreeNode=[%d]ms" to the command pane. A long task (VelaLongTask): the status bar's Cancel, or the quit,
  // ends it within moments (VelaExceptionCanceled), every few thousand instances or nodes.
  UTIL::TreeNode* CreateTreeNode() override;
  // The Views group with the main 3D view's node and the six empty groups, under the root.
  virtual void CreateTreeNodeView(UTIL::TreeNode* root);
  // The tree below an instance's node: a node per relationship the index holds for the instance, and under it
  // a node per live related instance with its own tree, unless the instance is already on the path from the
  // project (a cycle). Each node takes one of nodesLeft; false when they ran out before the tree was complete.
  bool CreateTreeNodeIFCSub(TreeNodeInst* node, const RelationIndex& index, size_t& nodesLeft);
  // A step of the tree's build (VelaLongTask::Step) every few thousand calls; nothing outside CreateTreeNode.
  void TreeBuildStep(double fraction);
  // One node per live IfcProject under the root, in model order, each with the tree its relationships lead to.
  // Relationships of kinds the tree does not follow are left out and named, with their counts, in one line of the
  // command pane. The descent stops at an instance already on its path, and stops adding nodes past a budget of
  // kNodesPerInstance nodes per instance of the model (with a line in the command pane).
  virtual std::vector<TreeNodeInst*> CreateTreeNodeIFC(UTIL::TreeNode* root);

  // Brings the tree in step with the model after the instances changed (created, deleted or changed): each once,
  // with one pass over the model for all of them.
  void TreeNodeUpdate(const std::vector<STPIF::Instance*>& instances);
  // A relationship: its node follows its deletion, its relating instance and its related instances.
  void TreeNodeUpdateRel(STPIF::Instance* relationship);
  // Other instances: every shown relationship that refers to one of them through an inverse attribute of it is
  // updated, once.
  void TreeNodeUpdateNotRel(const std::vector<STPIF::Instance*>& instances);

  // The first node bound to the instance, depth first over the projects' trees; nodes flagged deleted are skipped
  // with their subtrees. Null when none. With a project node, only that project's tree is searched.
  TreeNodeInst* FindTreeNodeInst(const STPIF::Instance* instance, TreeNodeInst* project = nullptr) const;
  // The nodes, in pre-order over the projects' trees, whose instance is of the type or a subtype; nodes flagged
  // deleted are skipped with their subtrees.
  std::vector<TreeNodeInst*> FindTreeNodeInstByType(const CString& typeName) const;
  // The icon of the instance's entity type.
  TREEICON_ FindIconIndexByInst(const STPIF::Instance* instance) const;
  // The menu entries of the first entry of the IFC context-menu table whose entity type the instance is or derives
  // from; empty when none.
  VelaMenuEntries findMenues(const STPIF::Instance* instance) const;

  // The project nodes, one per IfcProject, in model order (nodes of the tree, not owned by the list).
  const std::vector<TreeNodeInst*>& GetProjectNodes() const { return m_projectNodes; }

  // The node budget of the descent, per instance of the model.
  static constexpr size_t kNodesPerInstance = 8;

  // The STEP document; owned, null until Open.
  STPIF::STPHelper* m_stp = nullptr;
  std::array<PropertyMap, 4> m_propertyMaps;

 private:
  class EntityCache;
  // A node of the instance under the parent, with its icon and menus; the index of nodes by instance, once
  // built, gets it too.
  TreeNodeInst* MakeNode(STPIF::Instance* instance, UTIL::TreeNode* parent) const;
  // The nodes of the projects' trees bound to the instance, flagged or not: the index by instance, made with the
  // tree (or built by one walk over the trees on first use after it was forgotten).
  const std::vector<TreeNodeInst*>* FindNodesOfInstance(const STPIF::Instance* instance) const;
  // Forgets the index by instance (the tree is about to be made again or to go).
  void ForgetNodesOfInstance();

  std::vector<TreeNodeInst*> m_projectNodes;
  std::unique_ptr<EntityCache> m_entityCache;
  // Every node of the projects' trees by its instance. A node is flagged deleted when it leaves the pane and only
  // freed with the whole tree, so the index stays right while the tree lives: what a search finds in it is then
  // checked against the flags. Made with the tree; a cache of the searches.
  mutable std::unordered_map<const STPIF::Instance*, std::vector<TreeNodeInst*>> m_nodesOfInstance;
  mutable bool m_nodesIndexed = false;
  // How many nodes MakeNode made: a list of nodes found earlier still holds every node only while it stays.
  mutable std::size_t m_nodesMade = 0;
  // The tree's build while CreateTreeNode runs (not owned), and the calls of TreeBuildStep since its last step.
  VelaLongTask* m_treeBuild = nullptr;
  std::size_t m_treeBuildCalls = 0;
};
