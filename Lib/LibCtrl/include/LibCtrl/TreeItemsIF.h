// The items of one tree control as the tree pane works with them: inserted as last children with a text, an
// image and the node they show, deleted with their descendants, sorted, expanded, selected and found at a
// point. The widget's implementation and a memory implementation for tests share it.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <vector>

#include "LibCtrl/TreeItemId.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

namespace CT {

class TreeItemsIF {
 public:
  virtual ~TreeItemsIF() = default;

  // Appends an item as the last child of parent (0: at the top level) and returns its handle (never 0). The
  // image is an index into the control's image list (-1: none), used for the normal and the selected image.
  // A parent that is no item of this control fails the assertion "parent == 0 || IsItem(parent)".
  virtual TreeItemId InsertItem(TreeItemId parent, const CString& text, int image, UTIL::TreeNode* node) = 0;
  // Deletes the item with all its descendants; a handle that names no item of this control is ignored. The
  // selection is dropped without notice when it was among them.
  virtual void DeleteItem(TreeItemId item) = 0;
  virtual void DeleteAllItems() = 0;
  // Sorts the item's direct children (0: the top-level items) by their texts without regard to case; items of
  // equal texts keep their order.
  virtual void SortChildren(TreeItemId item) = 0;
  virtual void SetItemText(TreeItemId item, const CString& text) = 0;
  // Expands or collapses one item; an item without children stays as it is.
  virtual void Expand(TreeItemId item, bool expand) = 0;
  // Selects the item and tells the owner when the selection moved.
  virtual void SelectItem(TreeItemId item) = 0;
  virtual TreeItemId GetSelectedItem() const = 0;
  // The item shown at the point (client coordinates), or 0.
  virtual TreeItemId HitTest(const wxPoint& point) const = 0;
  virtual void Show(bool show) = 0;
  virtual bool IsShown() const = 0;

  virtual bool IsItem(TreeItemId item) const = 0;
  virtual UTIL::TreeNode* GetItemNode(TreeItemId item) const = 0;
  virtual CString GetItemText(TreeItemId item) const = 0;
  virtual int GetItemImage(TreeItemId item) const = 0;
  // The direct children in the order shown (0: the top-level items); empty for a handle that names no item.
  virtual const std::vector<TreeItemId>& GetChildItems(TreeItemId item) const = 0;
  virtual TreeItemId GetParentItem(TreeItemId item) const = 0;
  virtual bool IsExpanded(TreeItemId item) const = 0;
  // The number of items.
  virtual std::size_t GetCount() const = 0;

  // Expands or collapses the item when it has children, and with recursive every item below it (an item
  // without children is not visited further), depth first in the order shown.
  void ExpandTree(TreeItemId item, bool expand, bool recursive);
};

}  // namespace CT
