// The maker of property-grid items from property sets and typed values, and the functions over item trees.
#include "LibMfc/MfcPropertyGridProperty.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/regex.h>
#include <wx/settings.h>

#include <climits>
#include <cstdint>
#include <mutex>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibCtrl/EventGuard.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Caption.h"

namespace MFC {

namespace {

bool IsPlaceholder(wxPGProperty* item) { return dynamic_cast<GroupPlaceholder*>(item) != nullptr; }

// The attribute that keeps an item's starting value.
const wxString kStartValue = "KestrelStartValue";

// Texts of the library's messages, fetched on first use and kept; an empty one is fetched again.
const CString& Message(const wchar_t* name) {
  static std::mutex mutex;
  static std::map<CString, CString> texts;
  std::lock_guard lock(mutex);
  CString& text = texts[name];
  if (text.IsEmpty()) text = GLOBAL::Global::GetMsgOfLibrary(name);
  return text;
}

wxPGProperty* KeepStart(wxPGProperty* item) {
  item->SetAttribute(kStartValue, item->GetValue());
  return item;
}

// A date and time as "dddd/dd/dd dd:dd", or nothing.
class DateTimeProperty : public wxStringProperty {
 public:
  DateTimeProperty(const CString& name, const CString& description)
      : wxStringProperty(ToWx(name), UniquePropertyName(), wxString()) {
    SetHelpString(ToWx(description));
  }
  bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override {
    static const wxRegEx pattern("^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}$", wxRE_EXTENDED);
    const wxString text = value.GetString();
    if (text.empty() || pattern.Matches(text)) return true;
    info.SetFailureMessage("dddd/dd/dd dd:dd");
    return false;
  }
};

// A colour: the button-face colour ("Default") or one chosen in the colour dialog ("Other..."), the two entries in
// the interface's language; a colour can also be typed as "(R,G,B)" (or by name) and is taken as a chosen one.
class ColourProperty : public wxSystemColourProperty {
 public:
  ColourProperty(const CString& name, COLORREF value, const CString& description)
      : wxSystemColourProperty(ToWx(name), UniquePropertyName(), kLabels, kValues, Choices(),
                               wxColourPropertyValue(wxPG_COLOUR_CUSTOM, ToColour(value))) {
    SetHelpString(ToWx(description));
  }
  COLORREF GetColorRef() const {
    const wxColourPropertyValue value = GetVal();
    const wxColour colour = value.m_type == wxPG_COLOUR_CUSTOM ? value.m_colour : GetColour(value.m_type);
    return static_cast<COLORREF>(colour.Red()) | (static_cast<COLORREF>(colour.Green()) << 8) |
           (static_cast<COLORREF>(colour.Blue()) << 16);
  }
  // 0x00BBGGRR
  static wxColour ToColour(COLORREF value) {
    return wxColour(static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                    static_cast<unsigned char>((value >> 16) & 0xFF));
  }

 protected:
  // A field that takes typed text, with the two entries in its list.
  const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_ComboBox; }

 private:
  // The two entries in the language of the definitions, made once per language and shared by every colour item
  // of it (the toolkit's own colour items share theirs the same way).
  static wxPGChoices* Choices() {
    static std::mutex mutex;
    // Held by value, so that the shared entries go with the process's static objects.
    static std::map<std::pair<wxString, wxString>, wxPGChoices> made;
    const wxString automatic = PropertiesWndCaption(L"Default", kLabels[0]);
    const wxString other = PropertiesWndCaption(L"Other", kLabels[1]);
    std::lock_guard lock(mutex);
    wxPGChoices& choices = made[{automatic, other}];
    if (!choices.IsOk()) {
      choices.Add(automatic, wxSYS_COLOUR_BTNFACE);
      choices.Add(other, wxPG_COLOUR_CUSTOM);
    }
    return &choices;
  }
  static constexpr const char* kLabels[] = {"Default", "Other...", nullptr};
  static constexpr long kValues[] = {wxSYS_COLOUR_BTNFACE, wxPG_COLOUR_CUSTOM};
};

// A text row. Its cell (and its tooltip) shows the text as a caption: a client may have put megabytes into a name,
// and the cell would lay them out in one line, holding the window. Its editor and every reading of its value take
// the whole text (wxPG_FULL_VALUE, wxPG_EDITABLE_VALUE, the value itself).
class TextProperty : public wxStringProperty {
 public:
  using wxStringProperty::wxStringProperty;
  wxString ValueToString(wxVariant& value, int argFlags) const override {
    const bool whole = (argFlags & (wxPG_FULL_VALUE | wxPG_EDITABLE_VALUE)) != 0;
    if (whole || value.GetType() != "string") return wxStringProperty::ValueToString(value, argFlags);
    const wxString text = value.GetString();
    const std::wstring_view view(text.wc_str(), text.length());
    if (PLATFORM::IsItsOwnCaption(view)) return wxStringProperty::ValueToString(value, argFlags);
    return wxString(PLATFORM::CaptionText(view));
  }
};

// Whether the one-line editor (a GtkEntry, which keeps at most 65534 bytes of UTF-8) holds the whole text.
bool FitsAOneLineEditor(const CString& text) {
  constexpr std::size_t kEditorBytes = 65534;
  if (static_cast<std::size_t>(text.GetLength()) > kEditorBytes) return false;
  std::size_t bytes = 0;
  for (const wchar_t c : text.View()) {
    const auto code = static_cast<std::uint32_t>(c);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return bytes <= kEditorBytes;
}

// A parent item whose value shows its components joined.
wxPGProperty* MakeValueListGroup(const CString& name, const CString& description) {
  auto* group = new wxStringProperty(ToWx(name), UniquePropertyName(), "<composed>");
  group->SetHelpString(ToWx(description));
  return group;
}

}  // namespace

wxPGProperty* MfcPropertyGridProperty::CreatePsetProp(PSET::PropertySet* pset) {
  GE3D_ASSERT(!pset->IsNull());
  auto* group = new CMFCPropertyGridGroupProperty(pset->GetName(), nullptr);
  group->SetClientData(pset);
  for (PSET::Property* child : pset->GetProperties()) {
    if (!child) continue;
    wxPGProperty* p = CreatePsetPropSub(child);
    GE3D_ASSERT(p);
    group->AppendChild(p);
    p->SetClientData(child);
  }
  return group;
}

wxPGProperty* MfcPropertyGridProperty::CreatePsetPropSub(PSET::Property* prop) {
  const CString& name = prop->GetName();
  const CString none;
  wxPGProperty* p = nullptr;
  if (auto* set = dynamic_cast<PSET::PropertySet*>(prop)) {
    p = new CMFCPropertyGridGroupProperty(name, set);
  } else if (auto* yesNo = dynamic_cast<PSET::PropertyBool*>(prop)) {
    // An unset value shows as none of the choices, as it is written.
    p = yesNo->IsNull() ? KeepStart(new ListOnlyProperty(name, {Message(L"GMSG_YES"), Message(L"GMSG_NO")}, none, none))
                        : CreateBoolProp(name, yesNo->GetValue(), none);
  } else if (auto* integer = dynamic_cast<PSET::PropertyInt*>(prop)) {
    p = CreateIntProp(name, integer->GetValue(), none);
  } else if (auto* logical = dynamic_cast<PSET::PropertyLogical*>(prop)) {
    p = CreateLogicalProp(name, logical->IsNull() ? -1 : logical->GetValue(), none);
  } else if (auto* real = dynamic_cast<PSET::PropertyReal*>(prop)) {
    p = CreateRealProp(name, real->GetValue(), none);
  } else if (auto* text = dynamic_cast<PSET::PropertyStr*>(prop)) {
    p = CreateStrProp(name, text->GetValue(), none);
  } else if (auto* colour = dynamic_cast<PSET::PropertyColor*>(prop)) {
    p = CreateColorProp(name, colour->GetValue(), none);
  } else if (dynamic_cast<PSET::PropertyDateTime*>(prop)) {
    p = CreateDateTimeProp(name, none);
  } else if (auto* unsignedInt = dynamic_cast<PSET::PropertyUInt*>(prop)) {
    p = new wxUIntProperty(ToWx(name), UniquePropertyName(), wxULongLong(unsignedInt->GetValue()));
    p->SetEditor(IntegerEditor());
    KeepStart(p);
  } else if (auto* enumeration = dynamic_cast<PSET::PropertyEnum*>(prop)) {
    p = KeepStart(new CMFCPropertyGridEnumListProperty(name, enumeration->GetItems(), enumeration->GetValues(), none));
  } else {
    GE3D_ASSERT_FALSE();
  }
  GE3D_ASSERT(p);
  p->SetClientData(prop);
  return p;
}

wxPGProperty* MfcPropertyGridProperty::CreateStrProp(const CString& name, const CString& value,
                                                     const CString& description) {
  auto* p = new TextProperty(ToWx(name), UniquePropertyName(), ToWx(value));
  p->SetHelpString(ToWx(description));
  // A one-line editor holds at most 65534 bytes of UTF-8 and drops the rest: a longer text, edited there, would be
  // cut. Such a row only shows its text.
  if (!FitsAOneLineEditor(value)) p->ChangeFlag(wxPG_PROP_READONLY, true);
  return KeepStart(p);
}

wxPGProperty* MfcPropertyGridProperty::CreateIntProp(const CString& name, int value, const CString& description) {
  auto* p = new wxIntProperty(ToWx(name), UniquePropertyName(), value);
  p->SetHelpString(ToWx(description));
  p->SetEditor(IntegerEditor());
  p->SetAttribute(wxPG_ATTR_MIN, static_cast<long>(INT_MIN));
  p->SetAttribute(wxPG_ATTR_MAX, static_cast<long>(INT_MAX));
  return KeepStart(p);
}

wxPGProperty* MfcPropertyGridProperty::CreateRealProp(const CString& name, double value, const CString& description) {
  return KeepStart(new CMFCPropertyGridPropertyReal(L"%f", name, value, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateBoolProp(const CString& name, bool value, const CString& description) {
  const CString& yes = Message(L"GMSG_YES");
  const CString& no = Message(L"GMSG_NO");
  return KeepStart(new ListOnlyProperty(name, {yes, no}, value ? yes : no, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateLogicalProp(const CString& name, int value, const CString& description) {
  const CString& yes = Message(L"GMSG_TRUE");
  const CString& no = Message(L"GMSG_FALSE");
  const CString& unknown = Message(L"GMSG_UNKNOWN");
  const CString shown = value < 0 ? CString() : (value == 0 ? no : (value == 1 ? yes : unknown));
  return KeepStart(new ListOnlyProperty(name, {yes, no, unknown}, shown, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateFlagProp(const CString& name, int value, std::map<int, CString> captions,
                                                      const CString& description) {
  const CString caption = captions[value];  // a value missing from the map gains an empty caption
  std::vector<CString> options;
  for (const auto& [key, text] : captions) options.push_back(text);
  return KeepStart(new ListOnlyProperty(name, options, caption, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateColorProp(const CString& name, COLORREF value,
                                                       const CString& description) {
  return KeepStart(new ColourProperty(name, value, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateDateTimeProp(const CString& name, const CString& description) {
  return KeepStart(new DateTimeProperty(name, description));
}

wxPGProperty* MfcPropertyGridProperty::CreateCoordProp(const CString& label, double value) {
  CString name;
  name.Format(Message(L"GMSG_PROP_PT_COMPO_NAME").GetString(), label.GetString());
  CString description;
  description.Format(Message(L"GMSG_PROP_PT_COMPO_EXP").GetString(), label.GetString());
  auto* p = new wxFloatProperty(ToWx(name), UniquePropertyName(), value);
  p->SetHelpString(ToWx(description));
  return KeepStart(p);
}

wxPGProperty* MfcPropertyGridProperty::CreatePointProp(const CString& name, const CString& description, bool is3D,
                                                       double x, double y, double z) {
  wxPGProperty* group = MakeValueListGroup(name, description);
  group->AppendChild(CreateCoordProp(L"X", x));
  group->AppendChild(CreateCoordProp(L"Y", y));
  if (is3D) group->AppendChild(CreateCoordProp(L"Z", z));
  return KeepStart(group);
}

namespace {

template <int N, class Matrix>
wxPGProperty* MakeMatrixProp(MfcPropertyGridProperty& maker, const CString& name, const CString& description,
                             const Matrix& matrix) {
  wxPGProperty* group = MakeValueListGroup(name, description);
  for (int row = 0; row < N; ++row) {
    for (int column = 0; column < N; ++column) {
      CString label;
      label.Format(L"%d,%d", row, column);
      group->AppendChild(maker.CreateCoordProp(label, matrix.entry[row][column]));
    }
  }
  return KeepStart(group);
}

}  // namespace

wxPGProperty* MfcPropertyGridProperty::CreateMatrix2dProp(const CString& name, const CString& description,
                                                          GE3D::Matrix2d matrix) {
  return MakeMatrixProp<3>(*this, name, description, matrix);
}

wxPGProperty* MfcPropertyGridProperty::CreateMatrix3dProp(const CString& name, const CString& description,
                                                          GE3D::Matrix3d matrix) {
  return MakeMatrixProp<4>(*this, name, description, matrix);
}

namespace {

void Collect(wxPGProperty* item, std::vector<wxPGProperty*>& out) {
  if (auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(item)) group->CreateSubItems();
  for (unsigned i = 0; i < item->GetChildCount(); ++i) {
    wxPGProperty* child = item->Item(i);
    if (IsPlaceholder(child)) continue;
    out.push_back(child);
    if (child->GetChildCount() > 0 && !dynamic_cast<CMFCPropertyGridGroupProperty*>(child)) {
      Collect(child, out);
    } else if (auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(child); group && group->SubItemsMade()) {
      Collect(child, out);
    }
  }
}

void SetExpanded(wxPGProperty* item, bool expand) {
  if (wxPropertyGrid* grid = item->GetGrid()) {
    if (expand)
      grid->Expand(item);
    else
      grid->Collapse(item);
  } else {
    item->SetExpanded(expand);
  }
}

}  // namespace

std::vector<wxPGProperty*> CollectSubItems(wxPGProperty* item) {
  std::vector<wxPGProperty*> items;
  if (item) Collect(item, items);
  return items;
}

void ExpandWithParents(wxPGProperty* item) {
  std::vector<wxPGProperty*> chain;
  for (wxPGProperty* p = item->GetParent(); p && !p->IsRoot(); p = p->GetParent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(*it)) group->CreateSubItems();
    SetExpanded(*it, true);
  }
  if (auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(item)) group->CreateSubItems();
  SetExpanded(item, true);
}

void ExpandPropertyTree(wxPGProperty* item, bool expand) {
  auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(item);
  if (!group && item->GetChildCount() == 0) return;
  if (group) group->CreateSubItems();
  SetExpanded(item, expand);
  for (unsigned i = 0; i < item->GetChildCount(); ++i) ExpandPropertyTree(item->Item(i), expand);
}

wxPGProperty* GetRootProperty(wxPGProperty* item) {
  while (item && item->GetParent() && !item->GetParent()->IsRoot()) item = item->GetParent();
  return item;
}

wxPGProperty* SelectRowAtScreenPoint(wxPropertyGrid* grid, const wxPoint& screenPoint) {
  if (!grid) return nullptr;
  // The hit test reads the grid's whole height, scrolled off rows included.
  const wxPoint point = grid->CalcUnscrolledPosition(grid->ScreenToClient(screenPoint));
  wxPGProperty* row = grid->HitTest(point).GetProperty();
  if (row && row != grid->GetSelection()) grid->DoSelectProperty(row);
  return grid->GetSelection();
}

wxString PropertiesWndCaption(const wchar_t* control, const char* english) {
  GLOBAL::Global* global = GLOBAL::Global::Current();
  if (global && global->m_pGuiDef) {
    try {
      const CString caption = global->m_pGuiDef->GetCtrlCaption(nullptr, L"PropertiesWnd", control);
      if (!caption.IsEmpty()) return ToWx(caption);
    } catch (...) {
      // Definitions without the control: the English text.
    }
  }
  return english;
}

bool IsPropertyEditing(wxPGProperty* item) {
  if (!item) return false;
  wxPropertyGrid* grid = item->GetGrid();
  if (!grid || !grid->GetEditorControl()) return false;
  for (wxPGProperty* p = grid->GetSelection(); p && !p->IsRoot(); p = p->GetParent()) {
    if (p == item) return true;
  }
  return false;
}

VARIANT GetPropertyVariant(wxPGProperty* item) {
  VARIANT result;
  const wxVariant value = item->GetValue();
  auto setText = [&](const wxString& text) {
    const std::wstring wide = text.ToStdWstring();
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size()));
  };
  if (dynamic_cast<CMFCPropertyGridGroupProperty*>(item) || IsPlaceholder(item)) return result;
  if (auto* colour = dynamic_cast<ColourProperty*>(item)) {
    result.vt = VT_UI4;
    result.ulVal = colour->GetColorRef();
  } else if (dynamic_cast<ListOnlyProperty*>(item)) {
    setText(item->GetValueAsString());
  } else if (dynamic_cast<wxFloatProperty*>(item)) {
    result.vt = VT_R8;
    result.dblVal = value.GetDouble();
  } else if (dynamic_cast<wxUIntProperty*>(item)) {
    result.vt = VT_UI8;
    result.ullVal =
        value.GetType() == "ulonglong" ? value.GetULongLong().GetValue() : static_cast<ULONGLONG>(value.GetLong());
  } else if (dynamic_cast<wxIntProperty*>(item)) {
    result.vt = VT_I4;
    result.lVal = static_cast<LONG>(value.GetType() == "longlong" ? value.GetLongLong().GetValue() : value.GetLong());
  } else if (dynamic_cast<TextProperty*>(item) && value.GetType() == "string") {
    setText(value.GetString());  // the whole text: a long one shows cut
  } else {
    setText(item->GetValueAsString());
  }
  return result;
}

void ResetOriginalValue(wxPGProperty* item) {
  for (unsigned i = 0; i < item->GetChildCount(); ++i) ResetOriginalValue(item->Item(i));
  const wxVariant start = item->GetAttribute(kStartValue);
  if (!start.IsNull() && item->GetChildCount() == 0) {
    if (wxPropertyGrid* grid = item->GetGrid())
      grid->SetPropertyValue(item, start);  // no change event: this is no change by the user
    else
      item->SetValue(start);
  }
  item->SetModifiedStatus(false);
  if (wxPropertyGrid* grid = item->GetGrid()) grid->RefreshProperty(item);
}

void SetOriginalValue(wxPGProperty* item) { KeepStart(item); }

RowState GetRowState(wxPGProperty* item) {
  return RowState{item->GetValue(), item->GetAttribute(kStartValue), item->HasFlag(wxPG_PROP_MODIFIED) != 0};
}

void SetRowState(wxPGProperty* item, const RowState& state) {
  if (!state.start.IsNull()) item->SetAttribute(kStartValue, state.start);
  if (wxPropertyGrid* grid = item->GetGrid()) {
    grid->SetPropertyValue(item, state.value);  // no change event: the user's change was told when it was made
  } else {
    item->SetValue(state.value);
  }
  item->SetModifiedStatus(state.modified);
  if (wxPropertyGrid* grid = item->GetGrid()) grid->RefreshProperty(item);
}

PSET::Property* GetPsetProperty(wxPGProperty* item) {
  return item ? static_cast<PSET::Property*>(item->GetClientData()) : nullptr;
}

void MakeGroupRowsOnExpand(wxWindow* gridEvents) {
  gridEvents->Bind(wxEVT_PG_ITEM_EXPANDED, [](wxPropertyGridEvent& event) {
    event.Skip();
    if (auto* group = dynamic_cast<CMFCPropertyGridGroupProperty*>(event.GetProperty())) {
      CT::GuardEvent([group] { group->CreateSubItems(); });
    }
  });
}

namespace {

// The height of wxPropertyGridManager's own description box, with its splitter.
constexpr int kDefaultDescBoxHeight = 100;

}  // namespace

bool CreateWithDescriptionBox(wxPropertyGridManager* manager, wxWindow* parent, int id, const wxRect& rect,
                              long style) {
  if (!manager->Create(parent, id, rect.GetPosition(), rect.GetSize(), style & ~wxPG_DESCRIPTION)) return false;
  manager->SendSizeEvent();
  manager->SetWindowStyleFlag(style);
  // Added after the first layout, the box would start right under the first row (the manager keeps no splitter
  // position yet): it gets the height the manager gives a box it lays out from the start.
  if (style & wxPG_DESCRIPTION) manager->SetDescBoxHeight(kDefaultDescBoxHeight);
  return true;
}

}  // namespace MFC
