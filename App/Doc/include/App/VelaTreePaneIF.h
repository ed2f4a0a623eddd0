// The tree pane as the application code sees it: one tree per framework document, nodes inserted and removed
// with undo units, expansion and the sorting of a node's items.
//
// A removed node stays in its parent's list of children with its deleted flag set (undo clears the flag and
// puts its items back), so every search of the tree skips flagged nodes together with their descendants.
#pragma once

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

class VelaMVDoc;

class VELA_EXPORT VelaTreePaneIF {
 public:
  virtual ~VelaTreePaneIF() = default;

  // Makes the document's tree current, empties it and records root as its root (null detaches the tree); a
  // root that is not null is shown with every descendant that is not flagged deleted. Not an undoable step.
  virtual void AddRoot(VelaMVDoc* key, UTIL::TreeNode* root) = 0;
  // The root recorded for the document (null after it was detached); a document never attached fails the
  // assertion "m_roots.find(key) != m_roots.end()".
  virtual UTIL::TreeNode* GetRoot(VelaMVDoc* key) = 0;
  // When root is the root recorded for the document, empties the document's tree and records no root for it;
  // otherwise nothing happens. The current tree stays current. (A document whose tree is about to be deleted.)
  virtual void DetachRoot(VelaMVDoc* key, const UTIL::TreeNode* root) = 0;
  // Shows the document's tree in place of the current one.
  virtual void ChangeCurrent(VelaMVDoc* key) = 0;

  // Clears the node's deleted flag and shows it with its descendants in the current tree, under its parent's
  // item, after the parent's other items; records the insertion as an undo unit in the active document's undo
  // manager. A null node fails the assertion "node".
  virtual void AddTreeNode(UTIL::TreeNode* node) = 0;
  // Sets the node's deleted flag and removes its items and those of its descendants from the current tree;
  // records the removal as an undo unit. A null node fails the assertion "node".
  virtual void DeleteTreeNode(UTIL::TreeNode* node) = 0;

  // Expands (or collapses) the node's item when it has child items, and with recursive every item below it.
  virtual void Expand(UTIL::TreeNode* node, bool expand, bool recursive) = 0;
  // Sorts the direct child items of the node's item by their texts, ignoring case; the node's list of children
  // keeps its order.
  virtual void SortChildren(UTIL::TreeNode* node) = 0;
  // Sets the text of the node's item (the node's caption stays as it is).
  virtual void SetItemText(UTIL::TreeNode* node, const CString& text) = 0;
  // The node of the current tree's selected item, or null when no item is selected.
  virtual UTIL::TreeNode* GetSelectedNode() = 0;
};
