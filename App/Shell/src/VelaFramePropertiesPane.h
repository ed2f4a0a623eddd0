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
  // The one gate of edits not applied (rows carrying edits, or a value typed into a row's field and not entered,
  // which counts as entered): every road that would leave them asks first. A selection road (a view's pick, a tree
  // node, Escape, any pane's selection: leaving null) names the instance shown next, and the same instance keeps
  // its rows; a command's own selection (a deletion's) is no choice of the user's and asks nothing. A road that
  // leaves the document (a save, a close of its windows, Close All, the exit, an undo or a redo of its model:
  // leaving is that document, or the edits' own one) asks only about edits of its model; the roads that leave
  // every model (Close All, the exit) ask about the edits' own one before any model closes. "MSG_APPLY?" asks: Yes
  // applies them as the pane's Apply does (the model made the active one first), No drops them, Cancel keeps them and
  // answers false (the road stops). While a program's call is served (PLATFORM::IsUnattended) nobody is asked: a
  // VelaException names them. True when nothing waits or it was settled.
  bool SettlePendingEdits(const STPIF::Instance* next, const VelaMVDoc* leaving = nullptr);
  // Whether some row carries an edit not applied.
  bool HasPendingEdits();
  // The document whose model holds the edits not applied (a value being typed counts), or null.
  VelaMVDoc* DocOfPendingEdits() const;
  // The windows of the documents follow whether edits not applied make them modified (the title's mark).
  void UpdateWindowMarks();
  void Update();
  // See VelaMVMainFrm::OnDocumentActivated.
  void Follow(VelaMVDoc* doc);
  // A document closes (its model still there): the pane shows nothing and forgets its instance, unless it holds an
  // edit not applied of another document's instance, which stays with its rows.
  void LetGoOf(const VelaMVDoc* closing);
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
  // Whether the pane keeps what it shows (with its edits not applied) rather than show the next instance (null:
  // a count or nothing): the gate's Cancel keeps them (SettlePendingEdits). The same instance is shown afresh.
  bool KeepsPendingEdits(const STPIF::Instance* next);

  VelaMVMainFrm& m_frame;
  STPIF::Instance* m_shownInstance = nullptr;  // not owned
  VelaMVDoc* m_markedDoc = nullptr;            // the document last marked for edits not applied; not owned
  size_t m_shownCount = 0;                     // the count shown for several selected elements; 0 otherwise
};
