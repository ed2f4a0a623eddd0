// The main frame's properties pane: the instance it shows, what its rows stand for (descriptions, context-menu
// items), Apply through the change routine, and the grid the commands of its menu work on.
#pragma once

#include <vector>

#include "App/VelaMVMainFrm.h"

class VelaMVDoc;

class VelaFramePropertiesPane {
 public:
  explicit VelaFramePropertiesPane(VelaMVMainFrm& frame) : m_frame(frame) {}

  // See VelaMVMainFrm: ShowInstanceProperties, UpdatePropertiesPane, GetShownInstance, GetPropertyGridMenuItems.
  void Show(STPIF::Instance* instance);
  // Several elements selected: the pane shows no rows and says how many ("MSG_ELEMENTS_SELECTED").
  void ShowSelectionCount(size_t count);
  // The one rule of what a selection shows: none, empty; one, the instance; several, their count. Nothing is shown
  // again when the pane already shows that.
  void ShowSelection(const std::vector<STPIF::Instance*>& selected);
  // The document's selection (the live instances of its selected meshes), as ShowSelection shows it.
  void ShowSelectionOf(VelaMVDoc* doc);
  // Before a new selection (a view's, the tree's) replaces the pane's live instance of the active model: when
  // rows carry edits not applied and no command is running (a command's own selection, a deletion's, is no choice
  // of the user's), "MSG_APPLY?" asks: Yes applies them as the pane's Apply does, No drops them.
  void SettlePendingEdits(const STPIF::Instance* next);
  // Whether some row carries an edit not applied.
  bool HasPendingEdits();
  void Update();
  // See VelaMVMainFrm::OnDocumentActivated.
  void Follow(VelaMVDoc* doc);
  STPIF::Instance* GetShownInstance() const { return m_shownInstance; }
  std::vector<VelaMVMainFrm::MenuCommand> MenuItems(wxWindow* owner, wxPGProperty* selected) const;
  // The pane takes the Delete key for itself (before the window's keys see it): outside a text field it does what
  // the selected row's menu Delete does, and nothing on a row without one.
  void BindKeys();
  // The selected row's menu Delete run as the menu runs it; false when the row has none (or none is selected).
  bool DeleteSelectedRow();

  // The answers of MFC::DocPanePropertiesIF and PropertyGridSubIF.
  CString Description(wxPGProperty* item) const;
  void Apply(const std::vector<wxPGProperty*>& items);
  std::vector<PSET::PropertySet*> PropertySets(const std::vector<PSET::PropertySet*>& current) const;
  int StartForExpand() const;
  wxPropertyGrid* Grid() const;
  void Redraw() const;

 private:
  // The pane, or null when the frame has none.
  MFC::DocPaneProperties* Pane() const;

  VelaMVMainFrm& m_frame;
  STPIF::Instance* m_shownInstance = nullptr;  // not owned
  size_t m_shownCount = 0;                     // the count shown for several selected elements; 0 otherwise
};
