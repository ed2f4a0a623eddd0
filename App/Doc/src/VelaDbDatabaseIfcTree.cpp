// The project tree of an IFC database: its construction from the model's relationships, its searches and its
// update when the model changes.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaLongTask.h"
#include "App/VelaTreeNodeA.h"
#include "App/VelaTreePaneIF.h"
#include "EntityCache.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

bool IsLive(const STPIF::Instance* instance) { return instance && !instance->IsDeleted(); }

// The related instances of a relationship in attribute order, into related (emptied first); an unset single
// attribute and an element that does not resolve give null.
void GetRelatedInstances(const STPIF::Instance* relationship, const IfcRelationshipAttrs& attrs,
                         std::vector<STPIF::Instance*>& related) {
  related.clear();
  if (!*attrs.m_related) return;
  if (attrs.m_single) {
    related.push_back(relationship->GetInstance(attrs.m_related));
    return;
  }
  if (const STPIF::AttrAggr* aggr = relationship->FindAttrAggr(attrs.m_related)) {
    for (std::size_t i = 0; i < aggr->size(); ++i) {
      if (aggr->GetValueType(i) == STPIF::ATTRTYPE_INST) related.push_back(aggr->GetValueAsInst(i));
    }
  }
}

std::vector<STPIF::Instance*> GetRelatedInstances(const STPIF::Instance* relationship,
                                                  const IfcRelationshipAttrs& attrs) {
  std::vector<STPIF::Instance*> related;
  GetRelatedInstances(relationship, attrs, related);
  return related;
}

// Whether the attribute of that name refers to an instance with the STEP id: an entity reference, or an
// element of an aggregate.
bool RefersTo(const STPIF::Instance* relationship, const CString& attrName, std::int64_t id) {
  if (const STPIF::Instance* target = relationship->GetInstance(attrName)) return target->GetId() == id;
  if (const STPIF::AttrAggr* aggr = relationship->FindAttrAggr(attrName)) {
    for (std::size_t i = 0; i < aggr->size(); ++i) {
      if (aggr->GetValueType(i) != STPIF::ATTRTYPE_INST) continue;
      const STPIF::Instance* element = aggr->GetValueAsInst(i);
      if (element && element->GetId() == id) return true;
    }
  }
  return false;
}

// Visits the instance nodes of the projects' trees depth first, each before its children; nodes flagged deleted
// (removed from the pane) are skipped with their subtrees. visit returns true to stop the walk.
template <class Visit>
void WalkShownInstNodes(std::span<TreeNodeInst* const> projects, Visit visit) {
  bool stop = false;
  for (TreeNodeInst* project : projects) {
    project->Walk([&](UTIL::TreeNode& node) {
      if (stop || node.IsDeleted()) return false;
      auto* instNode = dynamic_cast<TreeNodeInst*>(&node);
      if (!instNode) return false;
      stop = visit(*instNode);
      return !stop;
    });
    if (stop) return;
  }
}

// Whether the walk over the projects' shown nodes visits the node: it is one of the projects' nodes or lies under
// one, and neither it nor a node on the way up is flagged deleted or a node of another kind.
bool IsShownUnder(const TreeNodeInst& node, std::span<TreeNodeInst* const> projects) {
  for (const UTIL::TreeNode* at = &node; at; at = at->GetParent()) {
    if (at->IsDeleted()) return false;
    const auto* instNode = dynamic_cast<const TreeNodeInst*>(at);
    if (!instNode) return false;
    if (std::find(projects.begin(), projects.end(), instNode) != projects.end()) return true;
  }
  return false;
}

// Where the walk over the projects' shown nodes visits a shown node: the project's place in the list, then the
// node's place among its parent's children at each level down to it; of two nodes the walk visits the one with
// the smaller key first (an ancestor's key is a prefix of its descendants'). Empty when the way up does not tell
// it (a node its parent does not list, a project node under another): the walk itself answers then.
std::vector<std::size_t> WalkKey(const TreeNodeInst& node, std::span<TreeNodeInst* const> projects) {
  std::vector<std::size_t> key;
  const UTIL::TreeNode* at = &node;
  for (;;) {
    const auto project = std::find(projects.begin(), projects.end(), at);
    if (project != projects.end()) {
      key.push_back(static_cast<std::size_t>(project - projects.begin()));
      break;
    }
    const UTIL::TreeNode* parent = at->GetParent();
    if (!parent) return {};
    const std::vector<UTIL::TreeNode*>& siblings = parent->GetChildren();
    const auto place = std::find(siblings.begin(), siblings.end(), at);
    if (place == siblings.end()) return {};
    key.push_back(static_cast<std::size_t>(place - siblings.begin()));
    at = parent;
  }
  for (const UTIL::TreeNode* up = at->GetParent(); up; up = up->GetParent())
    if (std::find(projects.begin(), projects.end(), up) != projects.end()) return {};
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

const VelaDbDatabaseIfc::EntityCache::Info& VelaDbDatabaseIfc::EntityCache::Get(const STPIF::Entity* entity) {
  const auto [it, inserted] = m_infos.try_emplace(entity);
  Info& info = it->second;
  if (!inserted || !entity) return info;
  info.m_relationship = entity->IsDerivedFrom(L"IfcRelationship");
  info.m_project = entity->IsDerivedFrom(L"IfcProject");
  info.m_relationshipRow = FindIfcRelationshipRow(entity);
  info.m_icon = FindIconIndexByEntity(entity);
  if (VelaAppContextIF* context = GetVelaAppContext()) {
    for (const auto& [entityType, entries] : context->GetContextMenus().m_ifcMenus) {
      if (entity->IsDerivedFrom(entityType)) {
        info.m_menus = entries;
        break;
      }
    }
  }
  return info;
}

TREEICON_ VelaDbDatabaseIfc::FindIconIndexByInst(const STPIF::Instance* instance) const {
  return instance ? m_entityCache->Get(instance->GetEntity()).m_icon : TREEICON_OTHER;
}

VelaMenuEntries VelaDbDatabaseIfc::findMenues(const STPIF::Instance* instance) const {
  return instance ? m_entityCache->Get(instance->GetEntity()).m_menus : VelaMenuEntries();
}

TreeNodeInst* VelaDbDatabaseIfc::MakeNode(STPIF::Instance* instance, UTIL::TreeNode* parent) const {
  const EntityCache::Info& info = m_entityCache->Get(instance->GetEntity());
  auto* node = new TreeNodeInst(instance, parent, info.m_menus, info.m_icon);
  ++m_nodesMade;
  if (m_nodesIndexed) m_nodesOfInstance[instance].push_back(node);
  return node;
}

const std::vector<TreeNodeInst*>* VelaDbDatabaseIfc::FindNodesOfInstance(const STPIF::Instance* instance) const {
  if (!m_nodesIndexed) {
    for (TreeNodeInst* project : m_projectNodes) {
      project->Walk([&](UTIL::TreeNode& node) {
        if (auto* instNode = dynamic_cast<TreeNodeInst*>(&node))
          m_nodesOfInstance[instNode->GetInstance()].push_back(instNode);
        return true;
      });
    }
    m_nodesIndexed = true;
  }
  const auto it = m_nodesOfInstance.find(instance);
  return it == m_nodesOfInstance.end() ? nullptr : &it->second;
}

void VelaDbDatabaseIfc::ForgetNodesOfInstance() {
  m_nodesOfInstance.clear();
  m_nodesIndexed = false;
}

void VelaDbDatabaseIfc::TreeBuildStep(double fraction) {
  // A step costs a look at the clock and the flag: every few thousand nodes keeps it out of the build's time.
  constexpr std::size_t kCallsPerStep = 4096;
  if (!m_treeBuild || ++m_treeBuildCalls < kCallsPerStep) return;
  m_treeBuildCalls = 0;
  m_treeBuild->Step(fraction);
}

UTIL::TreeNode* VelaDbDatabaseIfc::CreateTreeNode() {
  const auto start = std::chrono::steady_clock::now();
  VelaLongTask task(L"tree", L"Project tree");
  struct Building {
    VelaDbDatabaseIfc& database;
    ~Building() { database.m_treeBuild = nullptr; }
  } building{*this};
  m_treeBuild = &task;
  m_treeBuildCalls = 0;
  task.Step(0.0);
  auto root = std::make_unique<TreeNodeProject>();
  CreateTreeNodeView(root.get());
  // The index by instance is made with the tree: MakeNode enters every node, so that the first search (the first
  // deletion's update of the tree) finds it ready instead of walking the whole tree.
  ForgetNodesOfInstance();
  m_nodesIndexed = true;
  std::vector<TreeNodeInst*> projects = CreateTreeNodeIFC(root.get());
  SetRootNode(root.release());
  m_projectNodes = std::move(projects);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  CString text;
  text.Format(L"CreateTreeNode=[%d]ms", static_cast<int>(elapsed.count()));
  PrintMessage(text);
  return GetRootNode();
}

void VelaDbDatabaseIfc::CreateTreeNodeView(UTIL::TreeNode* root) {
  auto* views = new TreeNodeViewGroupViews(root);
  VelaAppContextIF* context = GetVelaAppContext();
  new TreeNodeView3D(views, context ? context->GetVelaMVView3DMain() : nullptr);
  new TreeNodeViewGroupPlan(views);
  new TreeNodeViewGroupElevation(views);
  new TreeNodeViewGroupSection(views);
  new TreeNodeViewGroupQuantity(views);
  new TreeNodeViewGroupSearch(views);
  new TreeNodeViewGroupMisc(views);
}

std::vector<TreeNodeInst*> VelaDbDatabaseIfc::CreateTreeNodeIFC(UTIL::TreeNode* root) {
  std::vector<TreeNodeInst*> projects;
  if (!m_stp) return projects;
  const auto& instances = m_stp->GetDataInstMgr()->GetInstances();

  // The relationships by relating instance. A kind the tree does not follow is counted and left out, like a
  // relationship whose relating attribute is unset.
  RelationIndex index;
  std::map<CString, int> leftOut;
  const double count = static_cast<double>(std::max<std::size_t>(instances.size(), 1));
  double seen = 0.0;
  for (const auto& [sdai, instance] : instances) {
    TreeBuildStep(0.5 * (seen++ / count));
    if (!IsLive(instance)) continue;
    const EntityCache::Info& info = m_entityCache->Get(instance->GetEntity());
    if (!info.m_relationship) continue;
    if (info.m_relationshipRow < 0) {
      ++leftOut[instance->GetEntName()];
      continue;
    }
    const IfcRelationshipAttrs attrs = GetIfcRelationshipAttrs(info.m_relationshipRow);
    if (const STPIF::Instance* relating = instance->GetInstance(attrs.m_relating)) {
      index[relating->GetId()].push_back(instance);
    }
  }
  if (!leftOut.empty()) {
    CString kinds;
    for (const auto& [name, count] : leftOut) {
      kinds.AppendFormat(kinds.IsEmpty() ? L"%s (%d)" : L", %s (%d)", name.GetString(), count);
    }
    CString text;
    text.Format(GetVelaMsg(L"MSG_TREE_RELATIONSHIPS_LEFT_OUT").GetString(), kinds.GetString());
    PrintMessage(text);
  }

  size_t nodesLeft = kNodesPerInstance * instances.size();
  bool complete = true;
  for (const auto& [sdai, instance] : instances) {
    if (!IsLive(instance) || !m_entityCache->Get(instance->GetEntity()).m_project) continue;
    if (nodesLeft == 0) {
      complete = false;
      break;
    }
    --nodesLeft;
    TreeNodeInst* project = MakeNode(instance, root);
    projects.push_back(project);
    if (!CreateTreeNodeIFCSub(project, index, nodesLeft)) {
      complete = false;
      break;
    }
  }
  if (!complete) {
    CString text;
    text.Format(GetVelaMsg(L"MSG_TREE_NODE_BUDGET").GetString(),
                static_cast<int>(kNodesPerInstance * instances.size()));
    PrintMessage(text);
  }
  return projects;
}

bool VelaDbDatabaseIfc::CreateTreeNodeIFCSub(TreeNodeInst* node, const RelationIndex& index, size_t& nodesLeft) {
  // An explicit stack instead of recursion: a model's relationships may nest deeper than the thread's stack.
  // A big model has hundreds of thousands of nodes: the frames (with their lists) and the path's set entries are
  // used again rather than allocated per node.
  struct Frame {
    TreeNodeInst* node = nullptr;
    const std::vector<STPIF::Instance*>* relationships = nullptr;
    size_t nextRelationship = 0;
    TreeNodeInst* relationshipNode = nullptr;
    std::vector<STPIF::Instance*> related;
    size_t nextRelated = 0;
  };
  std::vector<Frame> stack;  // frames past depth are kept for their lists
  size_t depth = 0;
  std::pmr::unsynchronized_pool_resource pathPool;
  std::pmr::unordered_set<const STPIF::Instance*> onPath(&pathPool);
  const auto enter = [&](TreeNodeInst* instNode) {
    const auto it = index.find(instNode->GetInstance()->GetId());
    if (depth == stack.size()) stack.emplace_back();
    Frame& frame = stack[depth++];
    frame.node = instNode;
    frame.relationships = it == index.end() ? nullptr : &it->second;
    frame.nextRelationship = 0;
    frame.relationshipNode = nullptr;
    frame.related.clear();
    frame.nextRelated = 0;
    onPath.insert(instNode->GetInstance());
  };
  enter(node);
  while (depth > 0) {
    Frame& top = stack[depth - 1];
    if (top.nextRelated < top.related.size()) {
      STPIF::Instance* related = top.related[top.nextRelated++];
      if (!IsLive(related)) continue;
      if (nodesLeft == 0) return false;
      --nodesLeft;
      TreeBuildStep(0.5 + 0.5 * std::min(1.0, static_cast<double>(m_nodesMade) /
                                                  static_cast<double>(std::max<std::size_t>(index.size(), 1) * 4)));
      TreeNodeInst* child = MakeNode(related, top.relationshipNode);
      // An instance already on the path gets its node but not its tree again: the relationships loop.
      if (!onPath.contains(related)) enter(child);  // top may move: not used below
      continue;
    }
    if (top.relationships && top.nextRelationship < top.relationships->size()) {
      STPIF::Instance* relationship = (*top.relationships)[top.nextRelationship++];
      if (nodesLeft == 0) return false;
      --nodesLeft;
      top.relationshipNode = MakeNode(relationship, top.node);
      const int row = m_entityCache->Get(relationship->GetEntity()).m_relationshipRow;
      GetRelatedInstances(relationship, GetIfcRelationshipAttrs(row), top.related);
      top.nextRelated = 0;
      continue;
    }
    onPath.erase(top.node->GetInstance());
    --depth;
  }
  return true;
}

TreeNodeInst* VelaDbDatabaseIfc::FindTreeNodeInst(const STPIF::Instance* instance, TreeNodeInst* project) const {
  // The projects' list is not copied: a deletion of a whole model asks for hundreds of thousands of nodes.
  const std::span<TreeNodeInst* const> projects =
      project ? std::span<TreeNodeInst* const>(&project, 1) : std::span<TreeNodeInst* const>(m_projectNodes);
  // The index answers: of the instance's shown nodes (most have a single node), the first in the walk's order is
  // the one, told by the nodes' places without walking the tree (a deletion of a whole model asks for hundreds of
  // thousands of nodes). A project node not of this tree, or a place the way up does not tell, is searched by the
  // walk.
  if (!project || std::find(m_projectNodes.begin(), m_projectNodes.end(), project) != m_projectNodes.end()) {
    std::vector<TreeNodeInst*> shown;
    if (const std::vector<TreeNodeInst*>* nodes = FindNodesOfInstance(instance)) {
      for (TreeNodeInst* node : *nodes)
        if (IsShownUnder(*node, projects)) shown.push_back(node);
    }
    if (shown.size() <= 1) return shown.empty() ? nullptr : shown.front();
    TreeNodeInst* first = nullptr;
    std::vector<std::size_t> firstKey;
    bool told = true;
    for (TreeNodeInst* node : shown) {
      std::vector<std::size_t> key = WalkKey(*node, projects);
      if (key.empty()) {
        told = false;
        break;
      }
      if (!first || key < firstKey) {
        first = node;
        firstKey = std::move(key);
      }
    }
    if (told) return first;
  }
  TreeNodeInst* found = nullptr;
  WalkShownInstNodes(projects, [&](TreeNodeInst& node) {
    if (node.GetInstance() != instance) return false;
    found = &node;
    return true;
  });
  return found;
}

std::vector<TreeNodeInst*> VelaDbDatabaseIfc::FindTreeNodeInstByType(const CString& typeName) const {
  std::vector<TreeNodeInst*> found;
  WalkShownInstNodes(m_projectNodes, [&](TreeNodeInst& node) {
    if (node.GetInstance()->IsDerivedFrom(typeName)) found.push_back(&node);
    return false;
  });
  return found;
}

void VelaDbDatabaseIfc::TreeNodeUpdate(const std::vector<STPIF::Instance*>& instances) {
  // Each instance once, relationships first: an update reads the model and the tree as they are, so that a second
  // update of the same node changes nothing, and the relationships' own updates may make the nodes the others look
  // for.
  std::unordered_set<const STPIF::Instance*> seen;
  std::vector<STPIF::Instance*> others;
  for (STPIF::Instance* instance : instances) {
    if (!instance || !seen.insert(instance).second) continue;
    if (m_entityCache->Get(instance->GetEntity()).m_relationship)
      TreeNodeUpdateRel(instance);
    else
      others.push_back(instance);
  }
  TreeNodeUpdateNotRel(others);
}

void VelaDbDatabaseIfc::TreeNodeUpdateRel(STPIF::Instance* relationship) {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaTreePaneIF* pane = context ? context->GetTreePane() : nullptr;
  const IfcRelationshipAttrs attrs =
      GetIfcRelationshipAttrs(m_entityCache->Get(relationship->GetEntity()).m_relationshipRow);
  TreeNodeInst* relationshipNode = FindTreeNodeInst(relationship);

  if (relationship->IsDeleted()) {
    if (relationshipNode && pane) pane->DeleteTreeNode(relationshipNode);
    return;
  }
  if (!relationshipNode) {
    STPIF::Instance* relating = *attrs.m_relating ? relationship->GetInstance(attrs.m_relating) : nullptr;
    TreeNodeInst* relatingNode = relating ? FindTreeNodeInst(relating) : nullptr;
    if (!relatingNode) return;
    relationshipNode = MakeNode(relationship, relatingNode);
    if (pane) pane->AddTreeNode(relationshipNode);
  }

  const std::vector<STPIF::Instance*> related = GetRelatedInstances(relationship, attrs);
  std::unordered_set<std::int64_t> relatedIds;
  for (const STPIF::Instance* instance : related)
    if (IsLive(instance)) relatedIds.insert(instance->GetId());
  // The children shown, by id: those no longer related go; each related instance not shown gets a node.
  std::unordered_set<std::int64_t> shownIds;
  std::vector<TreeNodeInst*> children;
  for (UTIL::TreeNode* child : relationshipNode->GetChildren()) {
    auto* instNode = dynamic_cast<TreeNodeInst*>(child);
    if (instNode && !instNode->IsDeleted()) children.push_back(instNode);
  }
  for (TreeNodeInst* child : children) {
    const std::int64_t id = child->GetInstance()->GetId();
    if (relatedIds.contains(id))
      shownIds.insert(id);
    else if (pane)
      pane->DeleteTreeNode(child);
    else
      shownIds.insert(id);
  }
  bool added = false;
  for (STPIF::Instance* instance : related) {
    if (!IsLive(instance) || !shownIds.insert(instance->GetId()).second) continue;
    TreeNodeInst* node = MakeNode(instance, relationshipNode);
    if (pane) pane->AddTreeNode(node);
    added = true;
  }
  if (added && pane) pane->SortChildren(relationshipNode);
}

void VelaDbDatabaseIfc::TreeNodeUpdateNotRel(const std::vector<STPIF::Instance*>& instances) {
  if (!m_stp) return;
  // The relationship types on the other side of an entity's inverse attributes, with those attributes' names.
  struct Kind {
    const STPIF::Entity* entity;
    std::vector<CString> attrNames;
  };
  std::unordered_map<const STPIF::Entity*, std::vector<Kind>> kindsOf;
  const auto kinds = [&](const STPIF::Entity* entity) -> const std::vector<Kind>& {
    const auto [it, inserted] = kindsOf.try_emplace(entity);
    if (!inserted || !entity || !entity->GetFacade()) return it->second;
    for (auto& [relationshipType, attrNames] : entity->GetInverseAttrs()) {
      const STPIF::Entity* relationshipEntity = entity->GetFacade()->FindEntity(relationshipType);
      if (!relationshipEntity || !m_entityCache->Get(relationshipEntity).m_relationship) continue;
      it->second.push_back({relationshipEntity, attrNames});
    }
    return it->second;
  };
  // Only a relationship that refers to one of the instances can be updated below: the instances that refer to them
  // (deleted ones too) are the candidates, found in one pass over the model for all of them, and their shown nodes
  // come from the index by instance. A big tree is not walked.
  std::unordered_map<std::int64_t, std::vector<STPIF::Instance*>> byId;
  std::unordered_set<std::int64_t> ids;
  for (STPIF::Instance* instance : instances) {
    if (kinds(instance->GetEntity()).empty()) continue;
    byId[instance->GetId()].push_back(instance);
    ids.insert(instance->GetId());
  }
  if (ids.empty()) return;
  const std::vector<STPIF::ReferrerOfIds> referrers = STPIF::FindReferrersOfIds(*m_stp, ids);
  // Whether the relationship refers to one of the instances through an inverse attribute of that instance.
  const auto refersThroughInverse = [&](const STPIF::ReferrerOfIds& candidate) {
    const STPIF::Entity* entity = candidate.referrer->GetEntity();
    if (!entity) return false;
    for (const std::int64_t id : candidate.ids) {
      for (const STPIF::Instance* instance : byId[id]) {
        for (const Kind& kind : kinds(instance->GetEntity())) {
          if (!entity->IsDerivedFrom(*kind.entity)) continue;
          for (const CString& name : kind.attrNames)
            if (RefersTo(candidate.referrer, name, id)) return true;
        }
      }
    }
    return false;
  };
  // An update may make nodes: then the relationships not shown before are looked at again.
  std::unordered_set<const STPIF::Instance*> updated;
  for (;;) {
    const std::size_t nodesMade = m_nodesMade;
    for (const STPIF::ReferrerOfIds& candidate : referrers) {
      if (updated.contains(candidate.referrer)) continue;
      const std::vector<TreeNodeInst*>* nodes = FindNodesOfInstance(candidate.referrer);
      if (!nodes || std::none_of(nodes->begin(), nodes->end(),
                                 [&](const TreeNodeInst* node) { return IsShownUnder(*node, m_projectNodes); }))
        continue;
      if (!refersThroughInverse(candidate)) continue;
      updated.insert(candidate.referrer);
      TreeNodeUpdateRel(candidate.referrer);
    }
    if (m_nodesMade == nodesMade) break;
  }
}
