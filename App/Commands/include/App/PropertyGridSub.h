// The structural edits of a property grid of STEP attributes, made on the grid's selected row: a reference pointed
// at another instance, at a new one or at nothing, an element appended to a list or removed from it, a referenced
// instance deleted. Each change goes through the STEP layer's wrappers (undo units, the model's listener); then
// the grid is filled again and the edited row found again by the object it stands for. One object serves one
// command of the grid's context menu.
#pragma once

#include <vector>

#include "App/PropertyGridPropInfo.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class PropertyGridSubIF;
class wxPGProperty;

namespace STPIF {
class Instance;
class OBJECT;
class STPHelper;
}  // namespace STPIF

class VELA_EXPORT PropertyGridSub {
 public:
  // Takes the owner's grid and its selected row (there must be one: assertion "m_selected"), the row's parent, what
  // both stand for, the current model, and the instance of the top-level row (null when it stands for none, as
  // the explorer's type group does).
  explicit PropertyGridSub(PropertyGridSubIF* owner);
  virtual ~PropertyGridSub();
  PropertyGridSub(const PropertyGridSub&) = delete;
  PropertyGridSub& operator=(const PropertyGridSub&) = delete;

  // A reference set to an instance of the type picked with the instance picker (a cancelled pick throws
  // VelaExceptionCanceled before any change), or to null for an empty type. A select is only cleared (an instance
  // fails the assertion "inst==NULL"); a list gets the instance appended.
  void Select(const CString& typeName, const CString& unused);
  // A new instance of the type (or a subtype) made with the add-instance dialog, set to the reference or appended
  // to the list.
  void CreateNew(const CString& typeName, bool multi);
  // A default element appended to the selected list (assertion "m_c.attrAggr").
  void AddPrimitiveToList();
  // The selected element taken out of its list (assertion "m_p.attrAggr"); only marked deleted, for undo.
  void RemoveFromTheList();
  // The selected reference (or select) cleared, the element taken out of its list, and the instance of the STEP
  // file id deleted with "_CmdDelete" once AgreeToDeletion let it go (asking unless a plain element). An instance that
  // others still use is refused (a CString), a "No" throws VelaExceptionCanceled; the caller's edit then takes
  // back the cleared reference. When the deleted instance is the one the grid shows, the grid shows none.
  void Delete(int id);
  // The grid filled again; the row whose STEP object is the key selected, its parents and itself expanded.
  void RefreshAndSelect(const STPIF::OBJECT* key);
  // The row of the key below the top-level row (or its instance row of the STEP file id when that differs from
  // the top row's own); null when none.
  wxPGProperty* GetPropByKey(int startId, const STPIF::OBJECT* key) const;
  // Depth first from the row, the row itself first; group rows make their rows on the way.
  static wxPGProperty* FindPropByKey(wxPGProperty* row, const STPIF::OBJECT* key);

  // The STEP object of the selected row's parent: the key the edits select again after the refill.
  const STPIF::OBJECT* GetParentKey() const { return m_p.m_object; }

  // The instances whose attributes the edits change: the owner of the selected row's attribute, or of the list
  // that holds it.
  std::vector<STPIF::Instance*> GetEditedInstances() const;

 private:
  STPIF::Instance* m_instance = nullptr;
  STPIF::STPHelper* m_helper = nullptr;
  wxPGProperty* m_selected = nullptr;
  wxPGProperty* m_parent = nullptr;
  PropertyGridSubIF* m_owner = nullptr;
  // The owner's start for the search as the grid stood when the command began: an edit may change what the owner
  // shows before the refill (the delete command selects the instance it deletes).
  int m_startId = -1;
  PropertyGridPropInfo m_p;  // the parent's
  PropertyGridPropInfo m_c;  // the selected row's
};
