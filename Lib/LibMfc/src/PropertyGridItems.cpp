// The item classes of the property grids: set groups with rows made on first need, the real item with its
// in-place edit and spin, list-only text items and the enumeration.
#include "LibMfc/PropertyGridItems.h"

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

#include <charconv>
#include <cmath>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/TextHelper.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/WxText.h"

namespace MFC {

wxString UniquePropertyName() {
  static unsigned next = 0;
  return wxString::Format("kestrel%u", ++next);
}

namespace {

// The shortest text in fixed notation that reads back as the same double.
CString RoundTripText(double value) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return CString(L"0");
  return CString(std::wstring(buffer, result.ptr));
}

// The text field and spin button of a real item's in-place edit.
class RealSpinEditor : public wxPGTextCtrlEditor {
 public:
  wxString GetName() const override { return "KestrelRealSpin"; }

  wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                const wxSize& size) const override {
    const int buttonWidth = std::max(16, size.y);
    wxPGWindowList controls =
        wxPGTextCtrlEditor::CreateControls(grid, property, pos, wxSize(size.x - buttonWidth, size.y));
    auto* text = dynamic_cast<wxTextCtrl*>(controls.GetPrimary());
    auto* real = dynamic_cast<CMFCPropertyGridPropertyReal*>(property);
    if (!text || !real) return controls;
    auto* spin = new wxSpinButton(grid->GetPanel(), wxID_ANY, wxPoint(pos.x + size.x - buttonWidth, pos.y),
                                  wxSize(buttonWidth, size.y), wxSP_VERTICAL | wxSP_ARROW_KEYS);
    controls.SetSecondary(spin);
    real->StartEdit(text, spin);
    return controls;
  }

  bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* primary, wxEvent& event) const override {
    // The spin's clicks are the item's spin's own (AutoSpin2); everything else is the text editor's.
    if (event.GetEventType() == wxEVT_SPIN_UP || event.GetEventType() == wxEVT_SPIN_DOWN ||
        event.GetEventType() == wxEVT_SPIN)
      return false;
    return wxPGTextCtrlEditor::OnEvent(grid, property, primary, event);
  }
};

const wxPGEditor* RealEditor() {
  static const wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new RealSpinEditor, true);
  return editor;
}

}  // namespace

CMFCPropertyGridGroupProperty::CMFCPropertyGridGroupProperty(const CString& name, PSET::PropertySet* set)
    : wxPGProperty(ToWx(name), UniquePropertyName()) {
  SetClientData(set);
  SetFlag(wxPG_PROP_READONLY);
  SetExpanded(false);
  if (set && !set->IsNull() && !set->GetProperties().empty()) AppendChild(new GroupPlaceholder);
}

PSET::PropertySet* CMFCPropertyGridGroupProperty::GetSet() const {
  return static_cast<PSET::PropertySet*>(GetClientData());
}

bool CMFCPropertyGridGroupProperty::SubItemsMade() const {
  return GetChildCount() == 0 || !dynamic_cast<GroupPlaceholder*>(Item(0));
}

void CMFCPropertyGridGroupProperty::CreateSubItems() {
  if (SubItemsMade()) return;
  PSET::PropertySet* set = GetSet();
  std::vector<wxPGProperty*> rows;
  for (PSET::Property* child : set->GetProperties()) {
    if (child) rows.push_back(MfcPropertyGridProperty().CreatePsetPropSub(child));
  }
  wxPGProperty* placeholder = Item(0);
  if (wxPropertyGridPageState* state = GetParentState()) {
    // In a grid: through the grid, which keeps its lists of rows (and its alphabetical order) in step.
    wxPropertyGrid* grid = state->GetGrid();
    for (wxPGProperty* row : rows) grid->AppendIn(this, row);
    grid->DeleteProperty(placeholder);
  } else {
    RemoveChild(placeholder);
    delete placeholder;
    for (wxPGProperty* row : rows) AppendChild(row);
  }
}

GroupPlaceholder::GroupPlaceholder() : wxPGProperty(wxString(), UniquePropertyName()) { SetFlag(wxPG_PROP_READONLY); }

void AutoSpin2::DeltaPos(bool up) {
  wxTextCtrl* edit = m_Edit ? m_Edit->GetCtrl() : nullptr;
  if (!edit) return;
  const double value = m_Edit->GetValue();
  const double next = up ? value + m_fIncr : value - m_fIncr;
  if (next < m_fMin || next > m_fMax) return;
  m_fValue = next;
  SetValue(next);
  // The grid takes the text when the edit ends, as if it had been typed.
  if (wxPropertyGrid* grid = m_item ? m_item->GetGrid() : nullptr) grid->EditorsValueWasModified();
}

CString AutoSpin2::Format(double x) const { return RoundTripText(x); }

CMFCPropertyGridPropertyReal::CMFCPropertyGridPropertyReal(const CString& format, const CString& name, double value,
                                                           const CString& description)
    : wxFloatProperty(ToWx(name), UniquePropertyName(), value), m_format(format) {
  SetHelpString(ToWx(description));
  SetEditor(RealEditor());
}

CMFCPropertyGridPropertyReal::~CMFCPropertyGridPropertyReal() = default;

double CMFCPropertyGridPropertyReal::GetDouble() const { return GetValue().GetDouble(); }

wxString CMFCPropertyGridPropertyReal::ValueToString(wxVariant& value, int argFlags) const {
  const double number = value.GetType() == "double" ? value.GetDouble() : 0.0;
  // The in-place edit shows the number so that it reads back the same.
  if (argFlags & wxPG_EDITABLE_VALUE) return ToWx(RoundTripText(number));
  if (m_bMultiple) return "*Multiple values*";
  CString text;
  text.Format(m_format.GetString(), number);
  return ToWx(text);
}

bool CMFCPropertyGridPropertyReal::StringToValue(wxVariant& variant, const wxString& text, int) const {
  double number = 0.0;
  if (!text.Strip(wxString::both).ToCDouble(&number) || !std::isfinite(number)) return false;
  if (!variant.IsNull() && variant.GetType() == "double" && variant.GetDouble() == number) return false;
  variant = number;
  return true;
}

void CMFCPropertyGridPropertyReal::StartEdit(wxTextCtrl* edit, wxSpinButton* spin) {
  m_spin.reset();
  m_edit = std::make_unique<AutoEdit2>();
  m_spin = std::make_unique<AutoSpin2>(m_edit.get(), this);
  m_edit->Attach(edit);
  m_spin->Attach(spin);
  m_spin->m_fMin = kSpinMin;
  m_spin->m_fMax = kSpinMax;
  m_spin->m_fValue = GetDouble();
  m_spin->Init();
  m_bMultiple = false;
}

ListOnlyProperty::ListOnlyProperty(const CString& name, const std::vector<CString>& options, const CString& value,
                                   const CString& description)
    : wxEnumProperty(ToWx(name), UniquePropertyName()) {
  wxPGChoices choices;
  int selected = -1;
  for (const CString& option : options) {
    if (choices.Index(ToWx(option)) != wxNOT_FOUND) continue;  // an option already present is not added again
    if (option == value) selected = static_cast<int>(choices.GetCount());
    choices.Add(ToWx(option), static_cast<int>(choices.GetCount()));
  }
  if (selected < 0) {
    selected = static_cast<int>(choices.GetCount());
    choices.Add(ToWx(value), selected);
  }
  SetChoices(choices);
  SetValue(static_cast<long>(selected));
  SetHelpString(ToWx(description));
}

CString ListOnlyProperty::GetText() const { return FromWx(GetValueAsString()); }

namespace {

CString JoinWithCommas(const std::vector<CString>& values) {
  CString text;
  for (const CString& value : values) text += value + L",";
  return text;
}

const CString& CheckedCurrentValue(const std::vector<CString>& allowed, const std::vector<CString>& current) {
  static const CString kNone;
  for (const CString& value : current) {
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
      CString text;
      text.Format(L"You can't specify value[%s]. Please speciy from following values.[%s].", value.GetString(),
                  JoinWithCommas(allowed).GetString());
      throw GE3D::Exception(text);
    }
  }
  return current.empty() ? kNone : current.front();
}

CString EnumDescription(const std::vector<CString>& allowed, const CString& description) {
  CString text;
  text.Format(L"You can choose from the following values.[%s].%s", JoinWithCommas(allowed).GetString(),
              description.GetString());
  return text;
}

}  // namespace

CMFCPropertyGridEnumListProperty::CMFCPropertyGridEnumListProperty(const CString& name,
                                                                   const std::vector<CString>& allowed,
                                                                   const std::vector<CString>& current,
                                                                   const CString& description)
    : ListOnlyProperty(name, allowed, CheckedCurrentValue(allowed, current), EnumDescription(allowed, description)) {}

}  // namespace MFC
