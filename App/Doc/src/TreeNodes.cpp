// The project-tree node classes: captions, keys, icons, menus and copies.
#include "App/TreeIcon.h"
#include "App/TreeNodeInst.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaTreeNodeA.h"
#include "LibStepcode/Instance.h"

namespace {

// Builds the nodes of the project tree, each from a caption, a menu list and an icon. Application
// nodes look their menus up once, by key, in the context's table during construction, while
// instance nodes are handed theirs. Each Copy makes a node of the same class without a parent and
// takes over the stored menus, so no lookup is repeated.
VelaMenuEntries FindTreeNodeMenus(const CString& key) {
  if (key.IsEmpty()) return {};
  VelaAppContextIF* context = GetVelaAppContext();
  if (!context) return {};
  for (const auto& [entryKey, entries] : context->GetContextMenus().m_treeNodeMenus) {
    if (entryKey == key) return entries;
  }
  return {};
}

}  // namespace

// A null instance is allowed and gives an empty caption.
TreeNodeInst::TreeNodeInst(STPIF::Instance* instance, UTIL::TreeNode* parent, UTIL::TreeNodeMenus menus, int icon)
    : STPIF::STPTreeNode(parent, instance ? instance->GetCaption() : CString(), std::move(menus), icon, instance) {}

// The constructor takes the caption from the instance again, so the stored one has to be put back
// afterwards.
UTIL::TreeNode* TreeNodeInst::Copy() const {
  auto* copy = new TreeNodeInst(GetInstance(), nullptr, m_menus, m_iconIndex);
  copy->m_name = m_name;  // the caption given when the node was made, whatever the instance is called now
  return copy;
}

// The key parameter is moved into m_key, so the body must search with m_key; the parameter no
// longer holds the key by then. The base starts with an empty menu list for the same reason: the
// lookup has to wait for m_key.
VelaTreeNodeA::VelaTreeNodeA(UTIL::TreeNode* parent, CString caption, CString key, int icon)
    : UTIL::TreeNode(parent, std::move(caption), VelaMenuEntries(), icon), m_key(std::move(key)) {
  m_menus = FindTreeNodeMenus(m_key);  // the table's own list, shared
}

// Menus come from the other node and not from the table, so a copy keeps them even if the context
// has changed since.
VelaTreeNodeA::VelaTreeNodeA(CopyOf, const VelaTreeNodeA& other)
    : UTIL::TreeNode(nullptr, other.m_name, other.m_menus, other.m_iconIndex), m_key(other.m_key) {}

TreeNodeProject::TreeNodeProject()
    : VelaTreeNodeA(nullptr, GetTreeNodeCaption(L"TREENODE_PROJECT"), L"Project", TREEICON_PROJECTROOT) {}
UTIL::TreeNode* TreeNodeProject::Copy() const { return new TreeNodeProject(CopyOf{}, *this); }

// Takes the name of a caption, not the caption itself; GetTreeNodeCaption turns it into the text
// shown.
TreeNodeViewGroup::TreeNodeViewGroup(UTIL::TreeNode* parent, const CString& captionName, CString key, int icon)
    : VelaTreeNodeA(parent, GetTreeNodeCaption(captionName), std::move(key), icon) {}

// Defines the constructor and Copy of one group class. Copy has to be defined per class, since a
// shared one would lose the node's own type; the class must declare both members and have a
// constructor that takes CopyOf.
#define VELA_DEFINE_VIEW_GROUP(Name, captionName, key, icon)                                \
  Name::Name(UTIL::TreeNode* parent) : TreeNodeViewGroup(parent, captionName, key, icon) {} \
  UTIL::TreeNode* Name::Copy() const { return new Name(CopyOf{}, *this); }

VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupViews, L"TREENODE_VIEWS", L"Views", TREEICON_VIEWS)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupPlan, L"TREENODE_PLAN", L"Plans", TREEICON_PLAN)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupElevation, L"TREENODE_ELEVATION", L"Elevations", TREEICON_ELEVATION)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupSection, L"TREENODE_SECTION", L"Sections", TREEICON_SECTION)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupQuantity, L"TREENODE_QUANTITY", L"Quantities", TREEICON_VIEWS)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupSearch, L"TREENODE_SEARCH", L"Searches", TREEICON_VIEWS)
VELA_DEFINE_VIEW_GROUP(TreeNodeViewGroupMisc, L"TREENODE_MISC", L"", TREEICON_VIEWS)

#undef VELA_DEFINE_VIEW_GROUP

TreeNodeView::TreeNodeView(UTIL::TreeNode* parent, VelaMVViewIF* view, CString caption, CString key, int icon)
    : VelaTreeNodeA(parent, std::move(caption), std::move(key), icon), m_view(view) {}

// The caption is fixed here, unlike the named views below, which show the name they are given.
TreeNodeView3D::TreeNodeView3D(UTIL::TreeNode* parent, VelaMVViewIF* view)
    : TreeNodeView(parent, view, L"3D", L"", TREEICON_VIEW3D) {}
UTIL::TreeNode* TreeNodeView3D::Copy() const { return new TreeNodeView3D(CopyOf{}, *this); }

// Same pattern as for the groups, but viewName becomes the caption directly, without a lookup by
// caption name.
#define VELA_DEFINE_NAMED_VIEW(Name, key, icon)                                   \
  Name::Name(UTIL::TreeNode* parent, VelaMVViewIF* view, const CString& viewName) \
      : TreeNodeView(parent, view, viewName, key, icon) {}                        \
  UTIL::TreeNode* Name::Copy() const { return new Name(CopyOf{}, *this); }

VELA_DEFINE_NAMED_VIEW(TreeNodeViewPlan, L"", TREEICON_PLAN)
VELA_DEFINE_NAMED_VIEW(TreeNodeViewElevation, L"", TREEICON_ELEVATION)
VELA_DEFINE_NAMED_VIEW(TreeNodeViewSection, L"", TREEICON_SECTION)
VELA_DEFINE_NAMED_VIEW(TreeNodeViewSpread, L"Spread", TREEICON_VIEWS)

#undef VELA_DEFINE_NAMED_VIEW
