// The project-tree pane of the main frame, docked on the right: one tree control per document, of which the
// active document's is shown; nodes inserted and removed with undo units; context menus from the nodes' entries;
// selections handed to the owner.
//
// The pane's logic (Imp) reaches its controls only through CT::TreeItemsIF and its window through
// Imp::WindowIF, so that it runs over memory controls without a display as well as over the widgets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibCtrl/CtTreeCtrlIF.h"
#include "LibCtrl/TreeItemsIF.h"
#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

class wxFont;
class wxImageList;
class wxMenu;

namespace UTIL {
class TreeNode;
}

namespace MFC {

class DocPaneTreeIF;
class MFCDoc;
class MFCMainFrameMDI;

// Appends node to out when its item handle is item, then does the same for its children, depth first in child
// order.
void FindTreeNodesByItem(UTIL::TreeNode* node, CT::TreeItemId item, std::vector<UTIL::TreeNode*>& out);

class DocPaneTree : public DockedPane {
 public:
  class Imp;
  // A popup menu shown over the tree widget at a point of its client area; returns the chosen menu item's id
  // (the entries are numbered from 1 in the order of the node's entries), or 0 when the menu was dismissed.
  using MenuPopup = std::function<int(wxWindow* tree, wxMenu& menu, const wxPoint& clientPoint)>;

  // Docks the pane (control id 7017) with the caption in the frame. Without an owner (a frame used alone) the
  // pane records no undo, has no images and nobody hears of its commands and selections.
  DocPaneTree(DocPaneTreeIF* owner, MFCMainFrameMDI* frame, const CString& caption);
  ~DocPaneTree() override;

  Imp& GetImp() { return *m_pImp; }
  // The entry points of documents and views (Imp::AddRoot, Imp::ChangeCurrent, Imp::RemoveDocument).
  void AddRoot(MFCDoc* key, UTIL::TreeNode* root);
  void ChangeCurrent(MFCDoc* key);
  void RemoveDocument(MFCDoc* key);
  // Reads the font of the system variable "Font_TreeWindow" and gives it to every tree.
  void SetFontFromSysVal();
  // Replaces how context menus are shown (tests record them instead of waiting for a user).
  void SetMenuPopup(MenuPopup popup);

 private:
  class Window;
  std::unique_ptr<Window> m_pWindowSide;
  std::unique_ptr<Imp> m_pImp;  // destroyed before the pane window: its widgets are children of it
};

class DocPaneTree::Imp : public CT::CtTreeCtrlIF {
 public:
  // Context-menu entries take the ids 33768 to 35768; every menu starts again at the first.
  static constexpr int kFirstMenuId = 33768;
  static constexpr int kLastMenuId = 35768;

  // What the logic asks of the window that shows it.
  class WindowIF {
   public:
    // A new tree control whose owner is owner, with the image list (null: none).
    virtual std::unique_ptr<CT::TreeItemsIF> CreateTree(CT::CtTreeCtrlIF* owner, wxImageList* images) = 0;
    // Shows the entries (id, caption) as a popup menu over the tree at the point of its client area; returns
    // the chosen id, or 0.
    virtual int PopupMenu(CT::TreeItemsIF* tree, const std::vector<std::pair<int, CString>>& entries,
                          const wxPoint& clientPoint) = 0;
    // Gives the current tree the pane's whole client area and shows the caption as the pane's title.
    virtual void AdjustLayout(CT::TreeItemsIF* current, const CString& caption) = 0;
    // Takes a tree that no document shows any more and deletes it once the event being handled has ended (the
    // key or the menu entry that closed its document may be the tree's own).
    virtual void ReleaseTree(std::unique_ptr<CT::TreeItemsIF> tree) = 0;

   protected:
    ~WindowIF() = default;
  };

  // Asserts "m_IF" (an owner).
  Imp(DocPaneTreeIF* owner, WindowIF* window, const CString& caption);
  ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // Makes the document's tree current, empties it and records root as the document's root (null: none); a
  // root is then added with AddTreeNode, which records an undo unit.
  void AddRoot(MFCDoc* key, UTIL::TreeNode* root);
  // The root recorded for the document (null after it was detached); asserts "m_roots.find(key) !=
  // m_roots.end()" for a document never attached.
  UTIL::TreeNode* GetRoot(MFCDoc* key);
  // When root is the root recorded for the document, empties the document's tree and records no root for it;
  // otherwise nothing happens. The current tree stays current (a document whose tree is about to be deleted).
  void DetachRoot(MFCDoc* key, const UTIL::TreeNode* root);
  // Hides every tree and shows the document's, made on first need.
  void ChangeCurrent(MFCDoc* key);
  // The document closed or went: the pane forgets its root and gives its tree, emptied and hidden, back to the
  // window (WindowIF::ReleaseTree); no tree is current when it was. Nothing happens for a document without one.
  void RemoveDocument(MFCDoc* key);
  // The tree shown (null before the first ChangeCurrent).
  CT::TreeItemsIF* GetCurrentTree() const { return m_currentTree; }
  // Every tree made, by document.
  const std::map<MFCDoc*, std::unique_ptr<CT::TreeItemsIF>>& GetTrees() const { return m_trees; }

  // Clears the node's deleted flag, records an undo unit and inserts the node's items (AddTreeNodeSub).
  void AddTreeNode(UTIL::TreeNode* node);
  // Sets the node's deleted flag, records an undo unit and deletes the node's items (DeleteTreeNodeSub).
  void DeleteTreeNode(UTIL::TreeNode* node);
  // Inserts items for the node and its descendants into the current tree, each as the last child of its
  // parent node's item (the top level for a node without parent), and stores the handles in the nodes. A node
  // whose deleted flag is set is skipped with its whole subtree; so is one whose parent has no item in the
  // current tree. A node shown already keeps its item (its children not shown yet get theirs). No undo.
  void AddTreeNodeSub(UTIL::TreeNode* node);
  // Deletes the node's item with its descendants' from the current tree; the nodes stay. No undo.
  void DeleteTreeNodeSub(UTIL::TreeNode* node);

  // The node's item in the current tree: expanded or collapsed, with recursive every item below it.
  void Expand(UTIL::TreeNode* node, bool expand, bool recursive);
  // Sorts the direct children of the node's item by their texts, ignoring case (null: the top level).
  void SortChildren(UTIL::TreeNode* node);
  // Sets the text of the node's item (the caption of the node stays).
  void SetItemText(UTIL::TreeNode* node, const CString& text);
  // The node of the current tree's selected item, or null.
  UTIL::TreeNode* GetSelectedNode() const;

  // Fits the current tree to the pane.
  void AdjustLayout();
  // Runs the context-menu entry of the id; asserts "m_mapCommand.find(nID) != m_mapCommand.end()".
  void OnCommand(int nID);
  // The entries of the menu shown last: id to (command name, node).
  const std::map<int, std::pair<CString, UTIL::TreeNode*>>& GetCommandMap() const { return m_mapCommand; }

  // From the tree controls (their window reports what these throw).
  void CtTreeCtrlIF_Selchanged(CT::TreeItemId item) override;
  // Selects the item at the point and shows its node's context-menu entries; no menu for a node without any.
  void CtTreeCtrlIF_RightClick(const wxPoint& clientPoint) override;
  // Enter is taken (it does nothing); every other key goes on, Escape to the main frame's handling.
  bool CtTreeCtrlIF_PreTranslateKeyDown(int keyCode) override;

 private:
  // The undo manager to record into, or null.
  UTIL::DocUndoMgr* UndoMgr();
  void ShowContextMenu(const wxPoint& clientPoint);

  DocPaneTreeIF* m_IF;  // not owned
  WindowIF* m_window;   // not owned
  CString m_caption;
  CT::TreeItemsIF* m_currentTree = nullptr;
  std::map<MFCDoc*, std::unique_ptr<CT::TreeItemsIF>> m_trees;
  std::map<MFCDoc*, UTIL::TreeNode*> m_roots;  // not owned
  int m_nextCommandId = kFirstMenuId;
  std::map<int, std::pair<CString, UTIL::TreeNode*>> m_mapCommand;
};

}  // namespace MFC
