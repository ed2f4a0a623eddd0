// The options dialog: the groups of the system-variable definitions as a tree on the left, the variables of the
// selected group in a property grid on the right. Values are checked before the user leaves a group or closes
// with OK, and every shown variable is written back on OK; Cancel changes nothing.
#pragma once

#include <wx/treectrl.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "LibDlg/DlgCommon.h"
#include "LibDlg/DlgPlacement.h"

class wxPanel;

namespace MFC {
class PropertyGridCtrlForOptionDlg;
}
namespace XMLIF {
class Element;
}

namespace DLG {

// Where the controls of the options dialog go in a client area of the given size: the tree keeps its right edge
// and the buttons their sizes. Nothing when the client area is empty.
struct OptionLayout {
  DlgRect tree;
  DlgRect panel;
  DlgRect ok;
  DlgRect cancel;
  bool operator==(const OptionLayout&) const = default;
};
std::optional<OptionLayout> LayoutOptionDialog(int clientWidth, int clientHeight, int treeRight, int okWidth,
                                               int cancelWidth, int cancelHeight);

// The window of the options dialog (resource 5035): the tree 5045 and, in the panel 5053, one grid per group
// stacked on each other; the selected group's grid is shown.
class DlgOptionImp : public DlgCommon {
 public:
  static constexpr int kId = 5035;
  static constexpr int kIdTree = 5045;
  static constexpr int kIdPanel = 5053;

  // The top-level Group elements, not owned.
  explicit DlgOptionImp(std::vector<XMLIF::Element*> groups);
  ~DlgOptionImp() override;

  // Captions, one grid and one tree item per group (sub-groups below their group), the first group selected.
  bool OnInitDialog() override;
  // Checks every grid (the first refusal keeps the dialog open with the row selected), writes back every grid of
  // a group with variables of its own, applies the fonts and closes with OK.
  void OnOK();

  wxTreeCtrl* GetTree() const { return m_tree; }
  MFC::PropertyGridCtrlForOptionDlg* GetGrid(const XMLIF::Element* group) const;
  // The tree item of a group, and the group of a tree item (null for none).
  wxTreeItemId GetItem(const XMLIF::Element* group) const;
  const XMLIF::Element* GetGroup(const wxTreeItemId& item) const;
  // The item whose grid is shown; not ok until a group with variables was selected.
  wxTreeItemId GetShownItem() const { return m_shownItem; }

 protected:
  void BuildControls() override;
  long GetDialogStyle() const override;

 private:
  void BuildGrids(const XMLIF::Element* group);
  void BuildTreeItems(const XMLIF::Element* group, const wxTreeItemId& parent);
  void OnSelChanging(wxTreeEvent& event);
  void OnSelChanged(wxTreeEvent& event);
  void OnSize(wxSizeEvent& event);
  void ApplyFonts();

  std::vector<XMLIF::Element*> m_groups;
  // The grids are windows of the panel and go with it.
  std::map<const XMLIF::Element*, MFC::PropertyGridCtrlForOptionDlg*> m_mapGrid;
  std::map<void*, const XMLIF::Element*> m_itemToGroup;
  std::map<const XMLIF::Element*, wxTreeItemId> m_groupToItem;
  wxTreeCtrl* m_tree = nullptr;
  wxPanel* m_panel = nullptr;
  wxTreeItemId m_shownItem;
};

// The public face of the options dialog.
class DlgOption {
 public:
  explicit DlgOption(std::vector<XMLIF::Element*> groups);
  virtual ~DlgOption();
  DlgOption(const DlgOption&) = delete;
  DlgOption& operator=(const DlgOption&) = delete;

  int DoModal();
  DlgOptionImp& GetImp() { return *m_imp; }

 private:
  std::unique_ptr<DlgOptionImp> m_imp;
};

}  // namespace DLG
