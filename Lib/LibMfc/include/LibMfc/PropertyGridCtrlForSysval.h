// The property grid over system variables: one row per variable of a definition group, by the variable's type,
// with its caption, its value and its name and explanation in the description box; the values are checked and
// written back on request. The options dialog shows one grid per group (PropertyGridCtrlForOptionDlg).
#pragma once

#include <wx/propgrid/manager.h>

#include <map>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/LogFont.h"
#include "LibPlatform/Variant.h"

namespace GLOBAL {
class SysVal;
}
namespace XMLIF {
class Element;
}

namespace MFC {

class PropertyGridCtrlForSysval : public wxPropertyGridManager {
 public:
  PropertyGridCtrlForSysval() = default;
  ~PropertyGridCtrlForSysval() override;

  // Replaces the grid's rows with one row per SysVal element (by its "Name" and caption) under the current group
  // row. A name the container does not hold fails the assertion "sysVal"; a type without a row "FALSE".
  void CreateProperty(const std::vector<const XMLIF::Element*>& sysVals);
  // Checks every shown value with its variable, in the order of the rows; at the first refusal the row is
  // selected, the variable's message shown in an information box, and false returned.
  bool CheckValues();
  // Writes back the variable of every sub-item of the item (a font with a positive height and its colour;
  // points and matrices as arrays of doubles); a row the user did not change writes the variable's own value, so
  // it stays as it was to the bit. What a variable throws reaches the caller.
  void SaveSysValSub(wxPGProperty* item);
  // The grid's font from the system variable "Font_PropertyWindow".
  void SetFontFromSysVal();

  // The variable a row shows, or null.
  GLOBAL::SysVal* GetSysVal(wxPGProperty* item) const;
  // The row of the variable of that name, or null.
  wxPGProperty* FindItem(const CString& name) const;
  const std::map<wxPGProperty*, GLOBAL::SysVal*>& GetItemMap() const { return m_items; }
  // The value of a row as its variable takes it.
  VARIANT GetItemVariant(wxPGProperty* item) const;

 protected:
  // The group row that CreateProperty adds to (null: the grid's top level).
  wxPGProperty* m_pCurrentGroup = nullptr;

 private:
  wxPGProperty* CreateItem(GLOBAL::SysVal* sysVal, const CString& caption, const CString& description);

  std::map<wxPGProperty*, GLOBAL::SysVal*> m_items;  // variables not owned
};

// The grid of one group of the options dialog.
class PropertyGridCtrlForOptionDlg : public PropertyGridCtrlForSysval {
 public:
  // Makes the grid over the parent's whole client area (description box, modified values in bold) with a group
  // row of the group's caption holding its direct SysVal children; no group: an empty grid.
  void Create(wxWindow* parent, const XMLIF::Element* group);
};

// The font row of a font variable: the font's face and size, a button that opens the font dialog, and the
// font's colour as a sub-row (the toolkit's font dialog has no colour).
class SysValFontProperty : public wxEditorDialogProperty {
 public:
  SysValFontProperty(const CString& caption, const LOGFONTW& font, int color, const CString& description);
  const LOGFONTW& GetLogFont() const { return m_font; }
  void SetLogFont(const LOGFONTW& font);
  // The colour sub-row's value, 0x00BBGGRR.
  int GetColor() const;
  wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
  wxVariant ChildChanged(wxVariant& thisValue, int childIndex, wxVariant& childValue) const override;

 protected:
  bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;

 private:
  LOGFONTW m_font;
};

}  // namespace MFC
