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
  void Update();
  // See VelaMVMainFrm::OnDocumentActivated.
  void Follow(VelaMVDoc* doc);
  STPIF::Instance* GetShownInstance() const { return m_shownInstance; }
  std::vector<VelaMVMainFrm::MenuCommand> MenuItems(wxWindow* owner, wxPGProperty* selected) const;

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
