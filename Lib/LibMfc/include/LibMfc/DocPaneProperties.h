// The properties pane of the main frame, docked on the right: the property sets of the selected object, named in
// a drop-down list, the chosen one shown in a property grid with a description box, a toolbar (expand all,
// alphabetical order) and Apply, which hands the modified rows to the owner. After undo or redo the owner gives
// fresh sets and the grid is rebuilt with the user's expanded groups expanded again.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

class wxButton;
class wxChoice;
class wxFocusEvent;
class wxSizeEvent;
class wxPGProperty;
class wxPropertyGrid;
class wxPropertyGridManager;
class wxToolBar;

namespace PSET {
class Property;
class PropertySet;
}  // namespace PSET

namespace MFC {

class DocPanePropertiesIF;
class MFCMainFrameMDI;
struct RowState;

class DocPaneProperties : public DockedPane {
 public:
  class Imp;
  // Control ids of the pane window and its parts.
  static constexpr int kIdPane = 7015;
  static constexpr int kIdCombo = 10000;
  static constexpr int kIdApply = 10001;
  static constexpr int kIdToolBar = 7006;
  static constexpr int kIdExpandAll = 7002;
  static constexpr int kIdAlphabetic = 7003;
  static constexpr int kIdGrid = 2;

  // Docks the pane with the caption in the frame. Without an owner (a frame used alone) every change is kept,
  // Apply does nothing and a refresh keeps the sets shown.
  DocPaneProperties(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, const CString& caption);
  ~DocPaneProperties() override;

  Imp& GetImp() { return *m_pImp; }
  // Replaces the shown sets; the pane owns them from then on.
  void SetPropertySets(std::vector<PSET::PropertySet*> sets);
  // Rebuilds from the owner's fresh sets after undo, redo or Apply: the same set stays shown (by its name, or by
  // its place when the fresh sets are as many and none has the name), its expanded groups and its selected row too.
  void UpdatePropertySets();
  // Reads the font of the system variable "Font_PropertyWindow" and gives it to the grid.
  void SetFontFromSysVal();
  // The grid (the application edits and redraws rows of the current set through it).
  wxPropertyGrid* GetGrid();

 private:
  std::unique_ptr<Imp> m_pImp;  // destroyed before the pane window: its controls are children of it
};

class DocPaneProperties::Imp {
 public:
  // Makes the controls in the panel: the drop-down list, the toolbar, the grid and Apply.
  Imp(DocPanePropertiesIF* owner, MFCMainFrameMDI* frame, wxWindow* panel, const CString& caption);
  // Destroys the controls, then the sets.
  ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  void SetPropertySets(std::vector<PSET::PropertySet*> sets);
  void UpdatePropertySets();
  void SetFontFromSysVal();
  // Shows the set of the combo entry; asserts "index < (uint)m_combobox.GetCount()". Grouped: the set's group
  // with its properties as rows, nested sets collapsed (their rows made when first expanded). Alphabetical: one
  // list sorted by name, ignoring case, of the value properties of the set and of the sets nested in it at any
  // depth, without groups; a nested set without rows (null or empty) is a row of the list.
  void SetPropListBox(unsigned index);
  // The toolbar's commands and Apply. Switching between grouped and alphabetical shows the same set again, each
  // row keeping what the user did to it (value, modified mark); back to grouped, the groups open before are
  // opened again. Apply hands the owner the modified rows in their groups in either mode (the owner reads what a
  // row belongs to from the groups above it).
  void ExpandAll();
  void ToggleAlphabetic();
  void Apply();
  // True when some row carries the modified mark.
  bool HasModifiedRows();

  bool IsAlphabetic() const { return m_bAlphabetic; }
  const std::vector<PSET::PropertySet*>& GetPropertySets() const { return m_psets; }
  const CString& GetSelectedName() const { return m_strSelected; }
  wxChoice* GetCombo() const { return m_combobox; }
  wxButton* GetApplyButton() const { return m_apply; }
  wxToolBar* GetToolBar() const { return m_toolbar; }
  wxPropertyGridManager* GetManager() const { return m_manager; }
  wxPropertyGrid* GetGrid() const;
  // The first top-level row, or null.
  wxPGProperty* GetTopRow() const;
  // Every row: each top-level row followed by the rows collected below it.
  std::vector<wxPGProperty*> AllRows() const;

 private:
  void BindEvents();
  // The pane passes the focus on to the grid.
  void OnPanelFocus(wxFocusEvent& event);
  // Gives the description box its height once the manager is laid out in the pane.
  void OnFirstManagerSize(wxSizeEvent& event);
  // The description box shows the row's label and the owner's description of it; an empty box for none.
  void Describe(wxPGProperty* item);
  void RefillComboBox();
  void DeleteSets();
  // The rows of the set in the present mode, each row of a property of the states taking its state.
  void ShowRows(PSET::PropertySet* set, const std::map<PSET::Property*, RowState>& states);
  // The state of every value row, by its property.
  std::map<PSET::Property*, RowState> RowStates() const;
  // The set of the combo's entry shown again in the present mode, the rows keeping their states.
  void ShownSetAgain();

  DocPanePropertiesIF* m_IF;  // not owned; may be null
  MFCMainFrameMDI* m_frame;
  wxWindow* m_panel;
  CString m_caption;
  wxChoice* m_combobox = nullptr;
  wxToolBar* m_toolbar = nullptr;
  wxPropertyGridManager* m_manager = nullptr;
  wxButton* m_apply = nullptr;
  std::vector<PSET::PropertySet*> m_psets;  // owned
  CString m_strSelected;
  bool m_bAlphabetic = false;
  std::set<void*> m_expandedBeforeList;  // data of the groups open when the alphabetical list was shown
};

}  // namespace MFC
