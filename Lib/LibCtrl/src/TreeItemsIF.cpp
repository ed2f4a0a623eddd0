// Expanding a tree control's items recursively over the operations every control has.
#include "LibCtrl/TreeItemsIF.h"

namespace CT {

void TreeItemsIF::ExpandTree(TreeItemId item, bool expand, bool recursive) {
  // Depth first without recursion: trees of building models are deep enough to make that matter.
  std::vector<TreeItemId> pending{item};
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    const std::vector<TreeItemId>& children = GetChildItems(next);
    if (children.empty()) continue;
    Expand(next, expand);
    if (recursive) pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace CT
