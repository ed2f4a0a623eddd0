// The maker of property-grid items (wxPropertyGrid): one item per property of a property set, by its kind, and
// the typed makers the grids of the system build their rows with; the functions that walk item trees, tell an
// open in-place edit, read an item's value as a VARIANT and put back an item's starting value.
//
// Every item made from a property carries that PSET::Property as its client data. Every value item keeps its
// starting value, to which a refused change goes back (ResetOriginalValue).
#pragma once

#include <wx/variant.h>

#include <map>
#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"
#include "LibPlatform/WinTypes.h"

class wxPGProperty;
class wxPoint;
class wxPropertyGrid;
class wxPropertyGridManager;
class wxRect;
class wxWindow;

namespace PSET {
class Property;
class PropertySet;
}  // namespace PSET

namespace MFC {

class MfcPropertyGridProperty {
 public:
  virtual ~MfcPropertyGridProperty() = default;

  // The group of a set that is not null (asserts "!pset->IsNull()"), filled at once with one item per child
  // property; groups of nested sets get their rows on first need.
  wxPGProperty* CreatePsetProp(PSET::PropertySet* pset);
  // The item of one property by its kind; a kind without an item (points, references) fails the assertion
  // "FALSE". The item's client data is the property. An unset yes-no or logical value shows none of its choices.
  wxPGProperty* CreatePsetPropSub(PSET::Property* prop);

  // A text row: its cell shows a long text cut as a caption, its value and editor take the whole text; a text
  // longer than a one-line editor holds (65534 bytes of UTF-8) is shown only, never edited there.
  wxPGProperty* CreateStrProp(const CString& name, const CString& value, const CString& description);
  // A spin over the whole signed 32-bit range.
  wxPGProperty* CreateIntProp(const CString& name, int value, const CString& description);
  // A CMFCPropertyGridPropertyReal shown with "%f".
  wxPGProperty* CreateRealProp(const CString& name, double value, const CString& description);
  // List-only: "GMSG_YES" for true, "GMSG_NO" for false.
  wxPGProperty* CreateBoolProp(const CString& name, bool value, const CString& description);
  // List-only: "GMSG_FALSE" for 0, "GMSG_TRUE" for 1, "GMSG_UNKNOWN" for any other number, nothing (an unset
  // value) for a negative one.
  wxPGProperty* CreateLogicalProp(const CString& name, int value, const CString& description);
  // List-only: the caption of the value among the captions in key order; a value missing from the map shows
  // (and offers) an empty caption.
  wxPGProperty* CreateFlagProp(const CString& name, int value, std::map<int, CString> captions,
                               const CString& description);
  // A colour item: "既定値" (the button-face colour) and "その他..." (the colour dialog).
  wxPGProperty* CreateColorProp(const CString& name, COLORREF value, const CString& description);
  // A text item, empty, that takes "dddd/dd/dd dd:dd" (digits d) or nothing.
  wxPGProperty* CreateDateTimeProp(const CString& name, const CString& description);
  // A component of coordinates: name and description from "GMSG_PROP_PT_COMPO_NAME" and "GMSG_PROP_PT_COMPO_EXP"
  // with the label.
  wxPGProperty* CreateCoordProp(const CString& label, double value);
  // Parent items whose value shows their components joined: "X", "Y" (and "Z"); "0,0" to "2,2"; "0,0" to "3,3".
  wxPGProperty* CreatePointProp(const CString& name, const CString& description, bool is3D, double x, double y,
                                double z);
  wxPGProperty* CreateMatrix2dProp(const CString& name, const CString& description, GE3D::Matrix2d matrix);
  wxPGProperty* CreateMatrix3dProp(const CString& name, const CString& description, GE3D::Matrix3d matrix);
};

// The items below the item, depth first: each sub-item, then what collecting it gives. A group's rows are made
// first; a nested group whose rows were never made contributes itself only.
std::vector<wxPGProperty*> CollectSubItems(wxPGProperty* item);
// Expands the item's parents from the top down, then the item.
void ExpandWithParents(wxPGProperty* item);
// For a group (an item with sub-items, or a set's group): makes a set group's rows, expands or collapses it, and
// does the same for every sub-item. Nothing for a value item.
void ExpandPropertyTree(wxPGProperty* item, bool expand);
// The top-level item above the item (the item itself at the top).
wxPGProperty* GetRootProperty(wxPGProperty* item);
// A right click's row: the row under the point (screen coordinates) becomes the grid's selection, as a click
// selects it (the selection event sent). Answers the selection afterwards: the row under the point, or the row
// selected before when the point is on none.
wxPGProperty* SelectRowAtScreenPoint(wxPropertyGrid* grid, const wxPoint& screenPoint);
// The caption of a control of the properties window ("PropertiesWnd") in the current language; the English text
// when the definitions are not there or lack it.
wxString PropertiesWndCaption(const wchar_t* control, const char* english);
// True when the item or an item below it has its in-place edit open; false for null.
bool IsPropertyEditing(wxPGProperty* item);

// The value as the owner reads it: text (VT_BSTR) for text, yes/no, logical, flag, enumeration and date-time
// items; VT_I4 for integers, VT_R8 for reals and components, VT_UI8 for unsigned integers, VT_UI4 holding the
// COLORREF for colours; VT_EMPTY for groups.
VARIANT GetPropertyVariant(wxPGProperty* item);
// Puts back the starting value of the item and of its sub-items and clears their modified marks.
void ResetOriginalValue(wxPGProperty* item);
// The item's present value becomes its starting value (a value that was written where it came from).
void SetOriginalValue(wxPGProperty* item);
// The property an item was made from (its client data), or null.
PSET::Property* GetPsetProperty(wxPGProperty* item);

// What the user did to a value row: its value, its starting value and its modified mark. A grid made again from
// the same properties takes it over row by row.
struct RowState {
  wxVariant value;
  wxVariant start;
  bool modified = false;
};
RowState GetRowState(wxPGProperty* item);
// Gives the row the state (before or after it was added to a grid).
void SetRowState(wxPGProperty* item, const RowState& state);

// Makes the rows of a set's group when the user expands it. The window is the one that hears the grid's
// events: the grid itself, or its wxPropertyGridManager. Each grid showing such groups calls this once.
void MakeGroupRowsOnExpand(wxWindow* gridEvents);

// Creates a manager made with its default constructor, with the style's description box (wxPG_DESCRIPTION) added
// after the manager's first size event: on that event the manager lays its box out at the width it has before it
// knows its size (-12345), and GTK reports the negative width.
bool CreateWithDescriptionBox(wxPropertyGridManager* manager, wxWindow* parent, int id, const wxRect& rect, long style);

}  // namespace MFC
