// The three context-menu tables of the application's GUI definition: the menus of the view-group nodes of the
// project tree by view type, the menus of IFC instances by entity type, and the captions of the property-grid
// commands of the instance explorer.
#pragma once

#include <utility>
#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Util/TreeNode.h"
#include "LibPlatform/CString.h"

// Menu entries are pairs of (caption, command name), as the tree nodes keep them: one shared list per table entry,
// which every tree node that shows the entry reads.
using VelaMenuEntries = UTIL::TreeNodeMenus;
// (view type or entity type, its entries) in the order of the definition.
using VelaKeyedMenus = std::vector<std::pair<CString, VelaMenuEntries>>;
// (command name, caption) in the order of the definition.
using VelaExploreMenus = std::vector<std::pair<CString, CString>>;

struct VelaContextMenus {
  VelaKeyedMenus m_treeNodeMenus;
  VelaKeyedMenus m_ifcMenus;
  VelaExploreMenus m_exploreMenus;
};

// Each reads its table from the application's GUI definition in the current language: the children of the
// root whose tag is exactly the table's group tag ("TreeNodeContextMenus", "IFCContextMenus",
// "IFCExploreContextMenus"), and in them the entries tagged "TreeNodeContextMenu" (key "viewType"),
// "IFCContextMenu" (key "entityType") or "IFCExploreContextMenue". Items of an entry are all its child
// elements, whatever their tag, read as (caption, "command"). No application definition fails the assertion
// "root"; an entry or item without its attribute fails the attribute's assertion.
VELA_EXPORT VelaKeyedMenus GetTreeNodeContextMenus();
VELA_EXPORT VelaKeyedMenus GetIFCContextMenues();
VELA_EXPORT VelaExploreMenus GetIFCExploreContextMenus();
// The three tables at once.
VELA_EXPORT VelaContextMenus ReadContextMenus();
