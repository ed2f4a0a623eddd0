// The chooser of one instance of an entity type of the current model: a drop-down list whose row i shows item i,
// the live instances of the type and its subtypes by display name, ascending by STEP file id.
#pragma once

#include <wx/choice.h>
#include <wx/weakref.h>

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT CtIfcInstComboBox {
 public:
  struct Item {
    int id;        // the STEP file id
    CString text;  // GetInstanceDisplayName
  };

  // The list that shows the rows (not owned; the dialog made it). Without one the rows and the selection are
  // kept here only.
  void Attach(wxChoice* choice);
  wxChoice* GetCtrl() const { return m_ctrl.get(); }

  // Refills the rows with the live instances of the current model whose entity is the type or a subtype (any
  // case), ascending by file id, each id once, and selects: row 0 for an id of 0 or less, else the row of that id,
  // else none. No such instance: VelaException "There's no <type>." and the rows stay as they were. No current
  // IFC model: the error of GetSTPHelper.
  void SetEntityType(const CString& entityType, int idToSelect);
  // The file id of the selected row; -1 when no row is selected.
  int GetSelectedId() const;

  const std::vector<Item>& GetItems() const { return m_items; }
  // The selected row, or -1; selecting a row out of range selects none.
  int GetSelection() const;
  void SetSelection(int row);

 private:
  std::vector<Item> m_items;
  int m_selection = -1;
  wxWeakRef<wxChoice> m_ctrl;
};
