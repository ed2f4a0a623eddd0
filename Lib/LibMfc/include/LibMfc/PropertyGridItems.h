// The item classes of the property grids: the group of a property set (its rows made on first need), the real
// number with its spin and in-place edit, the list-only text items (yes/no, logical, flag) and the enumeration.
#pragma once

#include <wx/propgrid/property.h>
#include <wx/propgrid/props.h>

#include <memory>
#include <vector>

#include "LibCtrl/AutoSpin.h"
#include "LibPlatform/CString.h"

namespace PSET {
class PropertySet;
}

namespace MFC {

// A name for a new item: names are the grids' keys and must be unique among siblings (the labels are what the user
// sees); every grid of the system takes its items' names from here.
wxString UniquePropertyName();

// The editor of integer items: a text field with spin arrows drawn at the row's height (GTK's spin button cannot be
// made as low as a row).
const wxPGEditor* IntegerEditor();

// The group of a property set: a parent row without a value of its own, collapsed at first. A set that is not
// null and has children shows an expand box before its rows exist (an empty placeholder row holds it); the rows
// are made by CreateSubItems, which the expansion by the user (MakeGroupRowsOnExpand), collecting and
// ExpandPropertyTree call.
class CMFCPropertyGridGroupProperty : public wxPGProperty {
 public:
  // Named after the set; the set (may be null) becomes the client data.
  CMFCPropertyGridGroupProperty(const CString& name, PSET::PropertySet* set);

  // One item per child property of the set, in order (CreatePsetPropSub), once; nothing for a null set or when
  // the rows exist. The group stays expanded or collapsed as it was.
  void CreateSubItems();
  // True once the rows exist (or there are none to make).
  bool SubItemsMade() const;
  PSET::PropertySet* GetSet() const;
  // No value of its own.
  wxString ValueToString(wxVariant&, int = 0) const override { return wxString(); }
};

// The row that gives a group its expand box before the group's rows exist; it is replaced before the group is
// shown expanded.
class GroupPlaceholder : public wxPGProperty {
 public:
  GroupPlaceholder();
  wxString ValueToString(wxVariant&, int = 0) const override { return wxString(); }
};

class CMFCPropertyGridPropertyReal;

// The in-place edit of a real item: leaving it keeps what was typed, in or out of the range (the grid takes it
// when the edit ends).
class AutoEdit2 : public CT::AutoEdit {
 public:
  void OnKillfocus() override {}
};

// The spin of a real item: a step within -9999999 to 9999999 is shown with the digits that read back the same
// double and marks the edit changed, so that the grid takes it when the edit ends; a step that would leave the
// range is refused, and a typed number out of the range stays as it is.
class AutoSpin2 : public CT::AutoSpin {
 public:
  AutoSpin2(AutoEdit2* edit, CMFCPropertyGridPropertyReal* item) : CT::AutoSpin(edit), m_item(item) {}
  void DeltaPos(bool up) override;
  CString Format(double x) const override;

 private:
  CMFCPropertyGridPropertyReal* m_item;
};

// A real number: shown with its printf format ("%f": six decimals), or "*Multiple values*" when flagged; edited
// in a text field with a spin whose steps of 1 stay within -9999999 to 9999999.
class CMFCPropertyGridPropertyReal : public wxFloatProperty {
 public:
  static constexpr double kSpinMin = -9999999.0;
  static constexpr double kSpinMax = 9999999.0;

  CMFCPropertyGridPropertyReal(const CString& format, const CString& name, double value, const CString& description);
  ~CMFCPropertyGridPropertyReal() override;

  wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
  bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;

  void SetMultipleValues(bool multiple) { m_bMultiple = multiple; }
  bool HasMultipleValues() const { return m_bMultiple; }
  double GetDouble() const;

  // The in-place edit and spin of the open edit (made by the grid's editor with its spin arrows, which send the
  // spin button's step events; null when none is open).
  void StartEdit(wxTextCtrl* edit, wxWindow* arrows);
  AutoEdit2* GetInPlaceEdit() const { return m_edit.get(); }
  AutoSpin2* GetSpin() const { return m_spin.get(); }

 private:
  bool m_bMultiple = false;
  CString m_format;
  std::unique_ptr<AutoEdit2> m_edit;
  std::unique_ptr<AutoSpin2> m_spin;
};

// A text item whose value is picked from its options only. The value reads back as the option's text.
class ListOnlyProperty : public wxEnumProperty {
 public:
  // The options in order; value is the text shown (added as an option when missing).
  ListOnlyProperty(const CString& name, const std::vector<CString>& options, const CString& value,
                   const CString& description);
  CString GetText() const;
};

// An enumeration: the current value among the allowed values. A current value that is not allowed throws
// GE3D::Exception "You can't specify value[%s]. Please speciy from following values.[%s]." (each value followed
// by a comma); the description starts "You can choose from the following values.[%s]." with the allowed values.
class CMFCPropertyGridEnumListProperty : public ListOnlyProperty {
 public:
  CMFCPropertyGridEnumListProperty(const CString& name, const std::vector<CString>& allowed,
                                   const std::vector<CString>& current, const CString& description);
};

}  // namespace MFC
