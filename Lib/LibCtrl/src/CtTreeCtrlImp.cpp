// A tree control on the screen: items kept in memory and mirrored into a wxTreeCtrl as they become visible.
#include "LibCtrl/CtTreeCtrlImp.h"

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "CtText.h"
#include "Lib3d/Base/Assert.h"
#include "LibCtrl/CtTreeCtrlIF.h"

namespace CT {

namespace {

// The item a widget item shows.
class ItemData : public wxTreeItemData {
 public:
  explicit ItemData(TreeItemId item) : m_item(item) {}
  TreeItemId m_item;
};

}  // namespace

// The widget: it sorts by the order its control gives and hands its events to the control. Every handler is a
// boundary; the owner reports its own errors before they get here, so what still arrives is dropped.
class CtTreeCtrlImp::Widget : public wxTreeCtrl {
 public:
  Widget(wxWindow* parent, CtTreeCtrlImp* control)
      : wxTreeCtrl(parent, kControlId, wxPoint(0, 0), wxSize(200, 200),
                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE),
        m_control(control) {
    AddRoot(wxString());
    Bind(wxEVT_TREE_ITEM_EXPANDING,
         [this](wxTreeEvent& event) { Guard([&] { m_control->OnExpanding(event.GetItem()); }); });
    Bind(wxEVT_TREE_ITEM_COLLAPSED,
         [this](wxTreeEvent& event) { Guard([&] { m_control->OnCollapsed(event.GetItem()); }); });
    Bind(wxEVT_TREE_SEL_CHANGED,
         [this](wxTreeEvent& event) { Guard([&] { m_control->OnSelChanged(event.GetItem()); }); });
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent& event) {
      const wxPoint point = event.GetPoint();
      Guard([&] {
        if (CtTreeCtrlIF* owner = m_control->GetOwner()) owner->CtTreeCtrlIF_RightClick(point);
      });
    });
    // With nothing selected the toolkit makes the hidden root its current item (at first, and when the selected
    // item is deleted); its keys that expand or collapse the current item would then collapse the hidden root, which
    // it refuses with an assertion. They do nothing there; the other keys (Down to the first item) go on.
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
      if (GetFocusedItem() != GetRootItem() || !ExpandsOrCollapses(event.GetKeyCode())) event.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
      bool taken = false;
      Guard([&] {
        if (CtTreeCtrlIF* owner = m_control->GetOwner())
          taken = owner->CtTreeCtrlIF_PreTranslateKeyDown(event.GetKeyCode());
      });
      if (!taken) event.Skip();
    });
  }

  static bool ExpandsOrCollapses(int keyCode) {
    switch (keyCode) {
      case '+':
      case '-':
      case '*':
      case WXK_ADD:
      case WXK_SUBTRACT:
      case WXK_MULTIPLY:
      case WXK_NUMPAD_ADD:
      case WXK_NUMPAD_SUBTRACT:
      case WXK_NUMPAD_MULTIPLY:
        return true;
      default:
        return false;
    }
  }

  int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override {
    const std::size_t ra = m_control->RankOf(a);
    const std::size_t rb = m_control->RankOf(b);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
  }

 private:
  template <class F>
  static void Guard(F&& handler) noexcept {
    try {
      handler();
    } catch (...) {
    }
  }

  CtTreeCtrlImp* m_control;
};

CtTreeCtrlImp::CtTreeCtrlImp(wxWindow* parent, CtTreeCtrlIF* owner, wxImageList* images)
    : TreeItemsMemory(owner), m_widget(new Widget(parent, this)) {
  if (images) m_widget->SetImageList(images);
}

CtTreeCtrlImp::~CtTreeCtrlImp() {
  if (m_widget) m_widget->Destroy();
}

wxTreeCtrl* CtTreeCtrlImp::GetWidget() const { return m_widget.get(); }

wxTreeItemId CtTreeCtrlImp::GetWidgetItem(TreeItemId item) const {
  const auto it = m_widgetItems.find(item);
  return it == m_widgetItems.end() ? wxTreeItemId() : it->second;
}

TreeItemId CtTreeCtrlImp::ItemOf(const wxTreeItemId& widgetItem) const {
  if (!m_widget || !widgetItem.IsOk()) return 0;
  const auto* data = dynamic_cast<const ItemData*>(m_widget->GetItemData(widgetItem));
  return data ? data->m_item : 0;
}

std::size_t CtTreeCtrlImp::RankOf(const wxTreeItemId& widgetItem) const {
  const auto it = m_sortRank.find(ItemOf(widgetItem));
  return it == m_sortRank.end() ? m_sortRank.size() : it->second;
}

TreeItemId CtTreeCtrlImp::InsertItem(TreeItemId parent, const CString& text, int image, UTIL::TreeNode* node) {
  const TreeItemId item = TreeItemsMemory::InsertItem(parent, text, image, node);
  if (!m_widget) return item;
  if (IsMirrored(parent)) {
    AppendWidgetItem(item);
  } else if (const wxTreeItemId widgetParent = GetWidgetItem(parent); widgetParent.IsOk()) {
    // The parent shows an expand button; its children get widget items when it is first expanded.
    m_widget->SetItemHasChildren(widgetParent, true);
  }
  return item;
}

void CtTreeCtrlImp::AppendWidgetItem(TreeItemId item) {
  const TreeItemId parent = GetParentItem(item);
  const wxTreeItemId widgetParent = parent == 0 ? m_widget->GetRootItem() : GetWidgetItem(parent);
  const int image = GetItemImage(item);
  const wxTreeItemId widgetItem =
      m_widget->AppendItem(widgetParent, ToWxCaption(GetItemText(item)), image, image, new ItemData(item));
  m_widgetItems.emplace(item, widgetItem);
  if (!GetChildItems(item).empty()) m_widget->SetItemHasChildren(widgetItem, true);
}

void CtTreeCtrlImp::Mirror(TreeItemId item) {
  std::vector<TreeItemId> pending{item};
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    if (IsMirrored(next)) continue;
    m_mirrored.insert(next);
    for (TreeItemId child : GetChildItems(next)) {
      AppendWidgetItem(child);
      if (TreeItemsMemory::IsExpanded(child)) pending.push_back(child);
    }
  }
  // Expanded items below show their children only once those exist.
  pending.assign(1, item);
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    for (TreeItemId child : GetChildItems(next)) {
      if (!TreeItemsMemory::IsExpanded(child)) continue;
      m_widget->Expand(GetWidgetItem(child));
      pending.push_back(child);
    }
  }
}

void CtTreeCtrlImp::MirrorPathTo(TreeItemId item) {
  std::vector<TreeItemId> path;
  for (TreeItemId up = GetParentItem(item); up != 0; up = GetParentItem(up)) path.push_back(up);
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!IsMirrored(*it)) Mirror(*it);
  }
}

void CtTreeCtrlImp::ForgetWidgetItems(TreeItemId item) {
  std::vector<TreeItemId> pending{item};
  while (!pending.empty()) {
    const TreeItemId next = pending.back();
    pending.pop_back();
    if (m_widgetItems.erase(next) == 0) continue;  // no widget item: none below either
    m_mirrored.erase(next);
    const std::vector<TreeItemId>& children = GetChildItems(next);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

void CtTreeCtrlImp::DeleteItem(TreeItemId item) {
  if (!IsItem(item)) return;
  if (m_widget) {
    const wxTreeItemId widgetItem = GetWidgetItem(item);
    ForgetWidgetItems(item);
    if (widgetItem.IsOk()) m_widget->Delete(widgetItem);
    const TreeItemId parent = GetParentItem(item);
    TreeItemsMemory::DeleteItem(item);
    // A parent whose children never got widget items loses its expand button with its last child.
    if (parent != 0 && GetChildItems(parent).empty()) {
      if (const wxTreeItemId widgetParent = GetWidgetItem(parent); widgetParent.IsOk())
        m_widget->SetItemHasChildren(widgetParent, false);
    }
    return;
  }
  TreeItemsMemory::DeleteItem(item);
}

void CtTreeCtrlImp::DeleteAllItems() {
  if (m_widget) m_widget->DeleteChildren(m_widget->GetRootItem());
  m_widgetItems.clear();
  m_mirrored.clear();
  TreeItemsMemory::DeleteAllItems();
}

void CtTreeCtrlImp::SortChildren(TreeItemId item) {
  TreeItemsMemory::SortChildren(item);
  if (!m_widget || (item != 0 && !IsItem(item)) || !IsMirrored(item)) return;
  const std::vector<TreeItemId>& children = GetChildItems(item);
  m_sortRank.clear();
  for (std::size_t i = 0; i < children.size(); ++i) m_sortRank.emplace(children[i], i);
  m_widget->SortChildren(item == 0 ? m_widget->GetRootItem() : GetWidgetItem(item));
  m_sortRank.clear();
}

void CtTreeCtrlImp::SetItemText(TreeItemId item, const CString& text) {
  TreeItemsMemory::SetItemText(item, text);
  if (!m_widget) return;
  if (const wxTreeItemId widgetItem = GetWidgetItem(item); widgetItem.IsOk())
    m_widget->SetItemText(widgetItem, ToWxCaption(text));
}

void CtTreeCtrlImp::Expand(TreeItemId item, bool expand) {
  TreeItemsMemory::Expand(item, expand);
  if (!m_widget || GetChildItems(item).empty()) return;
  const wxTreeItemId widgetItem = GetWidgetItem(item);
  if (!widgetItem.IsOk()) return;  // shown expanded once it gets its widget item
  if (expand) {
    Mirror(item);
    m_widget->Expand(widgetItem);
  } else {
    m_widget->Collapse(widgetItem);
  }
}

void CtTreeCtrlImp::SelectItem(TreeItemId item) {
  if (!m_widget) {
    TreeItemsMemory::SelectItem(item);
    return;
  }
  if (!IsItem(item) || item == GetSelectedItem()) return;
  MirrorPathTo(item);
  // The widget reports the change (OnSelChanged), which tells the owner.
  m_widget->SelectItem(GetWidgetItem(item));
}

void CtTreeCtrlImp::OnSelChanged(const wxTreeItemId& widgetItem) {
  const TreeItemId item = ItemOf(widgetItem);
  if (item == 0 || item == GetSelectedItem()) return;
  SetSelectedItemQuietly(item);
  if (CtTreeCtrlIF* owner = GetOwner()) owner->CtTreeCtrlIF_Selchanged(item);
}

void CtTreeCtrlImp::OnExpanding(const wxTreeItemId& widgetItem) {
  const TreeItemId item = ItemOf(widgetItem);
  if (item == 0) return;
  TreeItemsMemory::Expand(item, true);
  Mirror(item);
}

void CtTreeCtrlImp::OnCollapsed(const wxTreeItemId& widgetItem) {
  if (const TreeItemId item = ItemOf(widgetItem); item != 0) TreeItemsMemory::Expand(item, false);
}

TreeItemId CtTreeCtrlImp::HitTest(const wxPoint& point) const {
  if (!m_widget) return 0;
  int flags = 0;
  const wxTreeItemId widgetItem = m_widget->HitTest(point, flags);
  if (!(flags & wxTREE_HITTEST_ONITEM)) return 0;
  return ItemOf(widgetItem);
}

void CtTreeCtrlImp::Show(bool show) {
  TreeItemsMemory::Show(show);
  if (m_widget) m_widget->Show(show);
}

bool CtTreeCtrlImp::IsShown() const { return m_widget && m_widget->IsShown(); }

void CtTreeCtrlImp::SetTreeFont(const wxFont& font) {
  if (!m_widget) return;
  m_widget->SetFont(font);
  m_widget->Refresh();
}

}  // namespace CT
