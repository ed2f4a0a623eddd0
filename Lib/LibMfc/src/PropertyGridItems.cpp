// The item classes of the property grids: set groups with rows made on first need, the real item with its
// in-place edit and spin, list-only text items and the enumeration.
#include "LibMfc/PropertyGridItems.h"

#include <wx/dcbuffer.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertySet.h"
#include "Lib3d/Util/TextHelper.h"
#include "LibCtrl/EventGuard.h"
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

// Two arrow buttons one above the other, drawn here at the height of a grid's row: GTK draws its spin button no
// lower than its entry (about 32 pixels), higher than a row, and complains at every frame of the smaller size
// asked. A press on the upper half sends wxEVT_SPIN_UP, on the lower half wxEVT_SPIN_DOWN, as a spin button does
// (through the window's handlers, so that the grid hears them as its editors' events); held, it repeats.
class RowSpinButton : public wxControl {
 public:
  RowSpinButton(wxWindow* parent, const wxPoint& pos, const wxSize& size)
      : wxControl(parent, wxID_ANY, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &RowSpinButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &RowSpinButton::OnPress, this);
    Bind(wxEVT_LEFT_DCLICK, &RowSpinButton::OnPress, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Release(); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Release(); });
    m_repeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (!m_pressed) return;
      Step();
      m_repeat.StartOnce(kRepeatMs);
    });
  }
  ~RowSpinButton() override { m_repeat.Stop(); }

 private:
  static constexpr int kFirstRepeatMs = 400;
  static constexpr int kRepeatMs = 60;

  wxSize DoGetBestSize() const override { return FromDIP(wxSize(16, 16)); }

  void OnPress(wxMouseEvent& event) {
    m_up = event.GetY() < GetClientSize().y / 2;
    m_pressed = true;
    if (!HasCapture()) CaptureMouse();
    Refresh();
    Step();
    m_repeat.StartOnce(kFirstRepeatMs);
  }
  void Release() {
    m_pressed = false;
    m_repeat.Stop();
    if (HasCapture()) ReleaseMouse();
    Refresh();
  }
  void Step() {
    wxSpinEvent step(m_up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    step.SetEventObject(this);
    GetEventHandler()->ProcessEvent(step);
  }
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int half = size.y / 2;
    const wxRect halves[2] = {wxRect(0, 0, size.x, half), wxRect(0, half, size.x, size.y - half)};
    for (int i = 0; i < 2; ++i) {
      const bool pressed = m_pressed && m_up == (i == 0);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(pressed ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE)));
      dc.DrawRectangle(halves[i]);
      // A triangle pointing up or down in the middle of the half.
      const wxPoint centre(halves[i].x + halves[i].width / 2, halves[i].y + halves[i].height / 2);
      const int arm = std::max(2, std::min(halves[i].width, halves[i].height) / 4);
      const wxPoint up[3] = {{centre.x - arm, centre.y + arm / 2},
                             {centre.x + arm, centre.y + arm / 2},
                             {centre.x, centre.y - arm / 2 - 1}};
      const wxPoint down[3] = {{centre.x - arm, centre.y - arm / 2},
                               {centre.x + arm, centre.y - arm / 2},
                               {centre.x, centre.y + arm / 2 + 1}};
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
      dc.DrawPolygon(3, i == 0 ? up : down);
    }
  }

  wxTimer m_repeat;
  bool m_up = true;
  bool m_pressed = false;
};

// A text field with the row's spin arrows beside it, as wide as the row is high; the subclass binds the arrows'
// step events, everything else is the text editor's.
class TextWithArrowsEditor : public wxPGTextCtrlEditor {
 public:
  wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                const wxSize& size) const override {
    const int arrowsWidth = std::max(16, size.y);
    wxPGWindowList controls =
        wxPGTextCtrlEditor::CreateControls(grid, property, pos, wxSize(size.x - arrowsWidth, size.y));
    auto* arrows =
        new RowSpinButton(grid->GetPanel(), wxPoint(pos.x + size.x - arrowsWidth, pos.y), wxSize(arrowsWidth, size.y));
    controls.SetSecondary(arrows);
    if (auto* text = dynamic_cast<wxTextCtrl*>(controls.GetPrimary())) Attach(grid, property, text, arrows);
    return controls;
  }

  bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* primary, wxEvent& event) const override {
    if (event.GetEventType() == wxEVT_SPIN_UP || event.GetEventType() == wxEVT_SPIN_DOWN ||
        event.GetEventType() == wxEVT_SPIN)
      return false;
    return wxPGTextCtrlEditor::OnEvent(grid, property, primary, event);
  }

 protected:
  virtual void Attach(wxPropertyGrid* grid, wxPGProperty* property, wxTextCtrl* text, wxWindow* arrows) const = 0;
};

// The text field and spin arrows of a real item's in-place edit: the arrows' clicks are the item's spin's own
// (AutoSpin2).
class RealSpinEditor : public TextWithArrowsEditor {
 public:
  wxString GetName() const override { return "KestrelRealSpin"; }

 protected:
  void Attach(wxPropertyGrid*, wxPGProperty* property, wxTextCtrl* text, wxWindow* arrows) const override {
    if (auto* real = dynamic_cast<CMFCPropertyGridPropertyReal*>(property)) real->StartEdit(text, arrows);
  }
};

// One step of an integer item's in-place text: the item's step (wxPG_ATTR_SPINCTRL_STEP, 1 by default) added or
// taken within its minimum and maximum (wxPG_ATTR_MIN, wxPG_ATTR_MAX); the grid takes the text when the edit ends.
void StepInteger(wxPropertyGrid* grid, wxPGProperty* property, wxTextCtrl* text, bool up) {
  long long value = 0;
  if (!text->GetValue().Strip(wxString::both).ToLongLong(&value)) value = property->GetValue().GetLongLong().GetValue();
  const long long by = std::max(1L, property->GetAttributeAsLong(wxPG_ATTR_SPINCTRL_STEP, 1));
  const wxVariant min = property->GetAttribute(wxPG_ATTR_MIN);
  const wxVariant max = property->GetAttribute(wxPG_ATTR_MAX);
  const long long least = min.IsNull() ? LLONG_MIN : min.GetLongLong().GetValue();
  const long long most = max.IsNull() ? LLONG_MAX : max.GetLongLong().GetValue();
  long long next = up ? (value > most - by ? most : value + by) : (value < least + by ? least : value - by);
  next = std::clamp(next, least, most);
  text->ChangeValue(wxString::Format("%lld", next));
  text->SetInsertionPointEnd();
  grid->EditorsValueWasModified();
}

// The text field and spin arrows of an integer item: the arrows and the arrow keys in the field step it.
class IntegerSpinEditor : public TextWithArrowsEditor {
 public:
  wxString GetName() const override { return "KestrelIntegerSpin"; }

 protected:
  void Attach(wxPropertyGrid* grid, wxPGProperty* property, wxTextCtrl* text, wxWindow* arrows) const override {
    const auto step = [grid, property, text](bool up) {
      CT::GuardEvent([&] { StepInteger(grid, property, text, up); });
    };
    arrows->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent&) { step(true); });
    arrows->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent&) { step(false); });
    text->Bind(wxEVT_KEY_DOWN, [step](wxKeyEvent& event) {
      const int key = event.GetKeyCode();
      if (key == WXK_UP || key == WXK_NUMPAD_UP) {
        step(true);
      } else if (key == WXK_DOWN || key == WXK_NUMPAD_DOWN) {
        step(false);
      } else {
        event.Skip();
      }
    });
  }
};

const wxPGEditor* RealEditor() {
  static const wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new RealSpinEditor, true);
  return editor;
}

}  // namespace

const wxPGEditor* IntegerEditor() {
  static const wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new IntegerSpinEditor, true);
  return editor;
}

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

void CMFCPropertyGridPropertyReal::StartEdit(wxTextCtrl* edit, wxWindow* arrows) {
  m_spin.reset();
  m_edit = std::make_unique<AutoEdit2>();
  m_spin = std::make_unique<AutoSpin2>(m_edit.get(), this);
  m_edit->Attach(edit);
  if (arrows) m_spin->AttachStepEvents(arrows);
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
