// The tree pane of the documents: view nodes, instance nodes and captions.
#include "App/VelaTreeAccess.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreePaneIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibStepcode/Instance.h"

namespace {

VelaTreePaneIF* TreePane() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetTreePane() : nullptr;
}

VelaDbDatabaseIfc* RequireCurrentIfcDatabase() {
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  GE3D_ASSERT(database);
  return database;
}

// Names an instance whose tree captions follow its attribute changes. It changes nothing itself: undo replays
// units newest first, so this unit would run before the value unit recorded ahead of it had put the old value
// back; the undo and redo commands refresh the captions of the instances these units name once the whole step
// has been replayed.
class UndoUnitTreeCaption : public UTIL::UndoUnit {
 public:
  explicit UndoUnitTreeCaption(STPIF::Instance* instance) : m_instance(instance) {}
  void Undo() override {}
  void Redo() override {}
  // A caption follows the instance's name: it is no change of the data.
  bool ChangesData() const override { return false; }
  STPIF::Instance* GetInstance() const { return m_instance; }

 private:
  STPIF::Instance* m_instance;  // not owned: the model outlives the document's undo history
};

}  // namespace

void Remove(wxView* view) {
  auto* doc = view ? dynamic_cast<VelaMVDoc*>(view->GetDocument()) : nullptr;
  VelaTreePaneIF* pane = TreePane();
  // A document without an application document (or whose window closed) has no tree in the pane.
  if (!doc || !doc->m_velaDocument || !pane) return;
  UTIL::TreeNode* root = pane->GetRoot(doc);
  if (!root) return;
  std::vector<UTIL::TreeNode*> gs;
  if (dynamic_cast<TreeNodeViewGroup*>(root)) gs.push_back(root);
  for (UTIL::TreeNode* child : root->GetChildren()) {
    if (dynamic_cast<TreeNodeViewGroup*>(child)) gs.push_back(child);
  }
  GE3D_ASSERT(gs.size() == 1);
  const auto* closing = dynamic_cast<VelaMVViewIF*>(view);
  std::vector<UTIL::TreeNode*> nodes;
  CollectTreeNodeDescendants(gs.front(), nodes);
  // The window is gone for good: its node's removal is no step to undo, in its document or the active one.
  VelaMVDoc* active = GetActiveVelaMVDoc();
  UTIL::DocUndoMgr::DisableScope noUndo(*doc->GetUndoMgr());
  std::optional<UTIL::DocUndoMgr::DisableScope> noUndoActive;
  if (active && active != doc) noUndoActive.emplace(*active->GetUndoMgr());
  // The node goes from the view's own document's tree, whichever document is active.
  if (active != doc) pane->ChangeCurrent(doc);
  for (UTIL::TreeNode* node : nodes) {
    auto* viewNode = dynamic_cast<TreeNodeView*>(node);
    if (viewNode && closing && viewNode->GetView() == closing) pane->DeleteTreeNode(viewNode);
  }
  if (active != doc) pane->ChangeCurrent(active);
}

void UpdateTreeNodes(const std::vector<STPIF::Instance*>& instances) {
  RequireCurrentIfcDatabase()->TreeNodeUpdate(instances);
}

void UpdateTreeNodeCaptions(const std::vector<STPIF::Instance*>& instances) {
  VelaDbDatabaseIfc* database = RequireCurrentIfcDatabase();
  VelaTreePaneIF* pane = TreePane();
  if (!pane) return;
  for (STPIF::Instance* instance : instances) {
    for (TreeNodeInst* project : database->GetProjectNodes()) {
      if (TreeNodeInst* node = database->FindTreeNodeInst(instance, project)) {
        // The node keeps the name too: an item made again for it (the undo of its removal) shows the same text.
        node->m_name = instance->GetCaption();
        pane->SetItemText(node, node->m_name);
      }
    }
  }
}

namespace {

// What the model's listener was told, noted while a batch lives.
enum class NoticeKind { kDeleted, kCreated, kChanged };
struct Notice {
  NoticeKind kind;
  STPIF::Instance* instance;
};

struct NoticeBatches {
  int depth = 0;
  std::vector<Notice> notices;
};

NoticeBatches& Batches() {
  static NoticeBatches batches;
  return batches;
}

// The one routine that follows notices, one or many: the documents of the models changed count the change (their
// result tables read their rows again), the meshes of the instances still deleted leave their documents' views, the
// current IFC database's nodes follow every instance of its model, then the captions of the changed instances that
// have a node, each with its undo unit.
void FollowNotices(const std::vector<Notice>& notices) {
  const STPIF::STPHelper* counted = nullptr;
  std::unordered_set<const STPIF::STPHelper*> changedModels;
  for (const Notice& notice : notices) {
    const STPIF::STPHelper* model = notice.instance->GetSTPHelper();
    if (model == counted || !changedModels.insert(model).second) continue;
    counted = model;
    if (VelaMVDoc* doc = GetVelaMVDocOfModel(model)) doc->NoteModelChanged();
  }
  // The deleted instances by model (a deletion of a whole model notes hundreds of thousands of one model).
  struct OfModel {
    const STPIF::STPHelper* model;
    std::vector<ABSTRUCT::OBJECT*> sources;
  };
  std::vector<OfModel> deletedOf;
  for (const Notice& notice : notices) {
    if (notice.kind != NoticeKind::kDeleted || !notice.instance->IsDeleted()) continue;
    const STPIF::STPHelper* model = notice.instance->GetSTPHelper();
    if (deletedOf.empty() || deletedOf.back().model != model) {
      auto found =
          std::find_if(deletedOf.begin(), deletedOf.end(), [&](const OfModel& entry) { return entry.model == model; });
      if (found == deletedOf.end()) {
        deletedOf.push_back({model, {}});
      } else {
        // Kept last, so that the next notice of the model finds it at once.
        std::rotate(found, found + 1, deletedOf.end());
      }
    }
    deletedOf.back().sources.push_back(notice.instance);
  }
  for (OfModel& entry : deletedOf)
    if (VelaMVDoc* doc = GetVelaMVDocOfModel(entry.model)) doc->OnMeshesDeleted(entry.sources);

  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  // A change in a model whose tree is not the current one (or a header instance's) leaves the tree alone.
  if (!database || !database->m_stp) return;
  std::vector<STPIF::Instance*> instances;
  std::vector<STPIF::Instance*> changed;
  std::unordered_set<const STPIF::Instance*> seen;
  std::unordered_set<const STPIF::Instance*> seenChanged;
  for (const Notice& notice : notices) {
    if (notice.instance->GetSTPHelper() != database->m_stp) continue;
    if (seen.insert(notice.instance).second) instances.push_back(notice.instance);
    if (notice.kind == NoticeKind::kChanged && seenChanged.insert(notice.instance).second)
      changed.push_back(notice.instance);
  }
  if (instances.empty()) return;
  database->TreeNodeUpdate(instances);
  if (changed.empty() || database->GetProjectNodes().empty()) return;
  std::erase_if(changed, [&](const STPIF::Instance* instance) { return !database->FindTreeNodeInst(instance); });
  if (changed.empty()) return;
  UpdateTreeNodeCaptions(changed);
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  if (UTIL::DocUndoMgr* undo = document ? document->GetUndoMgr() : nullptr)
    for (STPIF::Instance* instance : changed) undo->Add(new UndoUnitTreeCaption(instance));
}

void NoteOrFollow(NoticeKind kind, STPIF::Instance* instance) {
  if (!instance) return;
  if (Batches().depth > 0)
    Batches().notices.push_back({kind, instance});
  else
    FollowNotices({{kind, instance}});
}

}  // namespace

void FollowDeletedInstance(STPIF::Instance* instance) { NoteOrFollow(NoticeKind::kDeleted, instance); }

void FollowCreatedInstance(STPIF::Instance* instance) { NoteOrFollow(NoticeKind::kCreated, instance); }

void UpdateTreeNodesOfChangedInstance(STPIF::Instance* instance) { NoteOrFollow(NoticeKind::kChanged, instance); }

VelaModelNoticeBatch::VelaModelNoticeBatch() : m_start(Batches().notices.size()) { ++Batches().depth; }

VelaModelNoticeBatch::~VelaModelNoticeBatch() {
  try {
    Follow();
  } catch (...) {
    Drop();
  }
  --Batches().depth;
}

void VelaModelNoticeBatch::Follow() {
  NoticeBatches& batches = Batches();
  if (batches.notices.size() <= m_start) return;
  // Taken first: what following them writes is told at once, as outside a batch.
  const std::vector<Notice> notices(batches.notices.begin() + static_cast<std::ptrdiff_t>(m_start),
                                    batches.notices.end());
  batches.notices.resize(m_start);
  const int depth = std::exchange(batches.depth, 0);
  struct Again {
    int depth;
    ~Again() { Batches().depth = depth; }
  } again{depth};
  FollowNotices(notices);
}

void VelaModelNoticeBatch::Drop() {
  std::vector<Notice>& notices = Batches().notices;
  if (notices.size() > m_start) notices.resize(m_start);
}

bool IsTreeCaptionUnit(const UTIL::UndoUnit* unit) { return dynamic_cast<const UndoUnitTreeCaption*>(unit) != nullptr; }

void UpdateTreeNodeCaptionsOfUnits(const UTIL::DocUndoMgr& undo, int first, int last) {
  // The replayed units changed the model of the document they belong to.
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  for (VelaMVDoc* doc : {GetActiveVelaMVDoc(), database ? GetVelaMVDocOfModel(database->m_stp) : nullptr})
    if (doc && doc->GetUndoMgr() == &undo) {
      doc->NoteModelChanged();
      break;
    }
  if (!database) return;
  const std::vector<UTIL::UndoUnit*>& units = undo.GetUnits();
  const int from = std::max(std::min(first, last), 0);
  const int to = std::min(std::max(first, last), static_cast<int>(units.size()) - 1);
  std::vector<STPIF::Instance*> instances;
  std::unordered_set<STPIF::Instance*> seen;
  for (int i = from; i <= to; ++i) {
    const auto* unit = dynamic_cast<const UndoUnitTreeCaption*>(units[i]);
    if (unit && seen.insert(unit->GetInstance()).second) instances.push_back(unit->GetInstance());
  }
  if (!instances.empty()) UpdateTreeNodeCaptions(instances);
}

std::vector<UTIL::TreeNode*> GetSelectedTreeNodes() {
  std::vector<UTIL::TreeNode*> nodes;
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  VelaTreePaneIF* pane = TreePane();
  if (!doc || !pane) return nodes;
  UTIL::TreeNode* root = pane->GetRoot(doc);
  UTIL::TreeNode* selected = pane->GetSelectedNode();
  if (!root || !selected) return nodes;
  // Only a node of the active document's tree counts.
  for (UTIL::TreeNode* node = selected; node; node = node->GetParent()) {
    if (node == root) {
      nodes.push_back(selected);
      break;
    }
  }
  return nodes;
}

void CollectTreeNodeDescendants(UTIL::TreeNode* node, std::vector<UTIL::TreeNode*>& nodes) {
  const std::vector<UTIL::TreeNode*> children = node->GetChildren();
  nodes.insert(nodes.end(), children.begin(), children.end());
  for (UTIL::TreeNode* child : children) CollectTreeNodeDescendants(child, nodes);
}
