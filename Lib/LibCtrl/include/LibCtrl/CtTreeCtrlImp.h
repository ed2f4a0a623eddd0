// A tree control on the screen: the items kept in memory, mirrored into a wxTreeCtrl as they become visible. An
// item's children get widget items when the item is first expanded (until then the widget only shows the
// item's expand button), so a tree of hundreds of thousands of items is attached at once.
#pragma once

#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "LibCtrl/TreeItemsMemory.h"

class wxFont;
class wxImageList;
class wxWindow;

namespace CT {

class CtTreeCtrlIF;

class CtTreeCtrlImp : public TreeItemsMemory {
 public:
  // Control id of the widget.
  static constexpr int kControlId = 6005;

  // Makes the widget as a child of parent (buttons, lines, lines at the top level) with the image list for
  // normal and selected images (null: none; not owned, it must outlive the control).
  CtTreeCtrlImp(wxWindow* parent, CtTreeCtrlIF* owner, wxImageList* images);
  // Destroys the widget.
  ~CtTreeCtrlImp() override;

  TreeItemId InsertItem(TreeItemId parent, const CString& text, int image, UTIL::TreeNode* node) override;
  void DeleteItem(TreeItemId item) override;
  void DeleteAllItems() override;
  void SortChildren(TreeItemId item) override;
  void SetItemText(TreeItemId item, const CString& text) override;
  void Expand(TreeItemId item, bool expand) override;
  void SelectItem(TreeItemId item) override;
  TreeItemId HitTest(const wxPoint& point) const override;
  void Show(bool show) override;
  bool IsShown() const override;

  void SetTreeFont(const wxFont& font);
  // The widget (null once it is gone).
  wxTreeCtrl* GetWidget() const;
  // The widget's item of an item, or an invalid id while the item has none.
  wxTreeItemId GetWidgetItem(TreeItemId item) const;
  // The number of widget items (the hidden root not counted).
  std::size_t GetWidgetItemCount() const { return m_widgetItems.size(); }

 private:
  class Widget;
  friend class Widget;

  // Whether the item's children have widget items (always for the top level).
  bool IsMirrored(TreeItemId item) const { return item == 0 || m_mirrored.count(item) != 0; }
  // Gives the item's children widget items, recursively below children that are expanded.
  void Mirror(TreeItemId item);
  void AppendWidgetItem(TreeItemId item);
  // Gives the item a widget item, with every item above it.
  void MirrorPathTo(TreeItemId item);
  // Forgets the widget items of the item and its descendants (their widget items are deleted by the widget).
  void ForgetWidgetItems(TreeItemId item);
  // The item of a widget item, or 0.
  TreeItemId ItemOf(const wxTreeItemId& widgetItem) const;
  // The place of a widget item in the order a sort of the widget follows.
  std::size_t RankOf(const wxTreeItemId& widgetItem) const;

  void OnExpanding(const wxTreeItemId& widgetItem);
  void OnCollapsed(const wxTreeItemId& widgetItem);
  void OnSelChanged(const wxTreeItemId& widgetItem);

  wxWeakRef<wxTreeCtrl> m_widget;                              // a Widget
  std::unordered_map<TreeItemId, wxTreeItemId> m_widgetItems;  // the items that have widget items
  std::unordered_set<TreeItemId> m_mirrored;
  std::unordered_map<TreeItemId, std::size_t> m_sortRank;  // the order a sort of the widget follows
  bool m_selecting = false;
};

}  // namespace CT
