// The tree pane of the documents as views, the model-change listener, commands and the property grid reach it:
// the node of a closing view goes, instance nodes follow model changes, captions follow renamed instances.
#pragma once

#include <vector>

#include "App/VelaExport.h"

class wxView;
namespace STPIF {
class Instance;
}
namespace UTIL {
class TreeNode;
}

// The closing view's node leaves its own document's tree (not undoably: the window does not come back). Nothing
// happens when the view has no document or its tree is no longer in the pane; a tree without exactly one Views
// group at its root fails the assertion "gs.size() == 1".
VELA_EXPORT void Remove(wxView* view);
// The current IFC database's instance nodes follow the created, deleted and changed instances.
VELA_EXPORT void UpdateTreeNodes(const std::vector<STPIF::Instance*>& instances);
// Per instance and per project of the current IFC database, the first node of the instance gets the instance's
// current display name as its item text (the node's own caption stays).
VELA_EXPORT void UpdateTreeNodeCaptions(const std::vector<STPIF::Instance*>& instances);
// The selected node of the active document's tree: none when nothing is selected (or no document, or no tree in
// the pane), the root alone when the root is selected.
VELA_EXPORT std::vector<UTIL::TreeNode*> GetSelectedTreeNodes();
// Appends the node's children in order, then each child's descendants in order.
VELA_EXPORT void CollectTreeNodeDescendants(UTIL::TreeNode* node, std::vector<UTIL::TreeNode*>& nodes);
