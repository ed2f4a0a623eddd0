// The property grid over system variables and the grid of one group of the options dialog.
#include "LibMfc/PropertyGridCtrlForSysval.h"

#include <wx/dcscreen.h>
#include <wx/fontdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>

#include <cmath>
#include <cstdlib>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysVal.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"
#include "LibMfc/MfcPropertyGridProperty.h"
#include "LibMfc/PropertyGridItems.h"
#include "LibMfc/WxFont.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"

namespace MFC {

namespace {

// The value of these types lies in their sub-rows, one real number each, so GetItemVariant
// collects it from there instead of from the row itself.
bool IsComposite(int type) {
  return type == GLOBAL::enmSysValTypePt2d || type == GLOBAL::enmSysValTypePt3d ||
         type == GLOBAL::enmSysValTypeMatrix2d || type == GLOBAL::enmSysValTypeMatrix3d;
}

// The wildcard of a file dialog from a filter text "caption|patterns|...|": without its closing bar.
wxString WildcardOfFilter(CString filter) {
  // All bars at the end go, so "Text|*.txt||" becomes "Text|*.txt", the caption and pattern pairs
  // that wxWidgets expects.
  filter.TrimRight(L'|');
  return ToWx(filter);
}

// The LOGFONT of a font chosen in the font dialog: its character height in pixels (negative, as the Windows font
// dialog gives it), weight, italics, underline and face.
LOGFONTW LogFontOf(const wxFont& font, const LOGFONTW& previous) {
  // Starting from the previous font keeps the fields that a wxFont does not supply here, such as
  // the character set.
  LOGFONTW logFont = previous;
  const int ppi = wxScreenDC().GetPPI().y;
  // A point is 1/72 inch, so 12 points at 96 pixels per inch give 12 * 96 / 72 = 16, stored as
  // -16. A screen that reports no resolution counts as 96.
  logFont.lfHeight = -static_cast<LONG>(std::lround(font.GetFractionalPointSize() * (ppi > 0 ? ppi : 96) / 72.0));
  logFont.lfWeight = font.GetNumericWeight();
  logFont.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
  logFont.lfUnderline = font.GetUnderlined();
  logFont.lfStrikeOut = font.GetStrikethrough();
  const std::wstring face = font.GetFaceName().ToStdWstring();
  // The whole array is zeroed first because copy() writes no terminator. At most LF_FACESIZE - 1
  // characters follow, so a longer face name is cut and the last element stays zero.
  std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), L'\0');
  face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
  return logFont;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

SysValFontProperty::SysValFontProperty(const CString& caption, const LOGFONTW& font, int color,
                                       const CString& description)
    : wxEditorDialogProperty(ToWx(caption), UniquePropertyName()), m_font(font) {
  SetHelpString(ToWx(description));
  m_value = wxVariant(ToWx(GLOBAL::SysValFont::ToFontText(font, color)));
  MfcPropertyGridProperty maker;
  AppendChild(maker.CreateColorProp(L"Color", static_cast<COLORREF>(color), description));
  // A row with sub-rows gets a plain text editor from the grid unless it names its own: the font is chosen
  // through the button, and the text only shows it.
  SetEditor(wxPGEditor_TextCtrlAndButton);
  ChangeFlag(wxPG_PROP_NOEDITOR, true);
}

// The font must be stored before SetValue, since the row's displayed text is built from m_font and
// not from the value passed in. The colour stays that of the sub-row.
void SysValFontProperty::SetLogFont(const LOGFONTW& font) {
  m_font = font;
  SetValue(wxVariant(ToWx(GLOBAL::SysValFont::ToFontText(m_font, GetColor()))));
}

// The colour is read from the first sub-row, which the constructor appends, so that row must stay
// at index 0. Without a sub-row, or with a value that is not VT_UI4, the result is 0.
int SysValFontProperty::GetColor() const {
  if (GetChildCount() == 0) return 0;
  const VARIANT colour = GetPropertyVariant(Item(0));
  return colour.vt == VT_UI4 ? static_cast<int>(colour.ulVal) : 0;
}

// The value passed in is ignored: the text comes from m_font, so a face "Arial" with height -16
// shows as "Arial, 16". The colour is left to the sub-row.
wxString SysValFontProperty::ValueToString(wxVariant&, int) const {
  const CString face(m_font.lfFaceName);
  return wxString::Format("%s, %d", ToWx(face.IsEmpty() ? CString(L"(default)") : face),
                          static_cast<int>(std::abs(m_font.lfHeight)));
}

// A new colour in the sub-row leaves this row's own value as it is. Code that needs the current
// font should therefore ask GetLogFont and GetColor, not read the row's text.
wxVariant SysValFontProperty::ChildChanged(wxVariant& thisValue, int, wxVariant&) const { return thisValue; }

// Returning false tells the grid that nothing changed, and on those paths m_font is untouched too.
// On success m_font and the value text are set together, so they describe the same font.
bool SysValFontProperty::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) {
  wxFontData data;
  data.SetInitialFont(FontFromLogFont(m_font));
  data.EnableEffects(true);
  // This stands before the dialog is made, because ShowModal returns only when somebody answers.
  PLATFORM::RefuseWaitForPerson(L"the answer of the font dialog");
  wxFontDialog dialog(grid, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  // OK in a chooser that shows no font (a face it does not list) gives no font, or one without a size: the row
  // keeps its font.
  const wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk() || chosen.GetFractionalPointSize() <= 0) return false;
  m_font = LogFontOf(chosen, m_font);
  value = wxVariant(ToWx(GLOBAL::SysValFont::ToFontText(m_font, GetColor())));
  return true;
}

// ---------------------------------------------------------------------------------------------------------------

PropertyGridCtrlForSysval::~PropertyGridCtrlForSysval() = default;

// Makes a new row showing the variable's current value; the caller puts it into the grid, which
// then owns it. The casts rely on GetType naming the variable's real class, so a type and its
// class must be changed together.
wxPGProperty* PropertyGridCtrlForSysval::CreateItem(GLOBAL::SysVal* sysVal, const CString& caption,
                                                    const CString& description) {
  MfcPropertyGridProperty maker;
  switch (sysVal->GetType()) {
    case GLOBAL::enmSysValTypeBool:
      return maker.CreateBoolProp(caption, static_cast<GLOBAL::SysValBool*>(sysVal)->GetValue(), description);
    case GLOBAL::enmSysValTypeInt:
      return maker.CreateIntProp(caption, static_cast<GLOBAL::SysValInt*>(sysVal)->GetValue(), description);
    case GLOBAL::enmSysValTypeFlg: {
      auto* flg = static_cast<GLOBAL::SysValFlg*>(sysVal);
      return maker.CreateFlagProp(caption, flg->GetValue(), flg->GetItems(), description);
    }
    case GLOBAL::enmSysValTypeColor:
      return maker.CreateColorProp(
          caption, static_cast<COLORREF>(static_cast<GLOBAL::SysValColor*>(sysVal)->GetValue()), description);
    case GLOBAL::enmSysValTypeReal:
      return maker.CreateRealProp(caption, static_cast<GLOBAL::SysValReal*>(sysVal)->GetValue(), description);
    case GLOBAL::enmSysValTypeStr:
      return maker.CreateStrProp(caption, static_cast<GLOBAL::SysValStr*>(sysVal)->GetValue(), description);
    case GLOBAL::enmSysValTypeFilePath: {
      // The grid finds rows by name, and two variables may share a caption, so the name is a
      // generated one.
      auto* item = new wxFileProperty(ToWx(caption), UniquePropertyName(),
                                      ToWx(static_cast<GLOBAL::SysValStr*>(sysVal)->GetValue()));
      item->SetAttribute(wxPG_FILE_WILDCARD,
                         WildcardOfFilter(GLOBAL::GetAttrOrEmpty(sysVal->GetDefElement(), L"Filter")));
      // GetItemVariant reads this row back as its displayed text. Without the full path,
      // "/data/a.txt" would come back as "a.txt" and the folder would be lost.
      item->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
      item->SetHelpString(ToWx(description));
      return item;
    }
    case GLOBAL::enmSysValTypeFolderPath: {
      auto* item = new wxDirProperty(ToWx(caption), UniquePropertyName(),
                                     ToWx(static_cast<GLOBAL::SysValStr*>(sysVal)->GetValue()));
      item->SetHelpString(ToWx(description));
      return item;
    }
    case GLOBAL::enmSysValTypeFont: {
      LOGFONTW font;
      int color = 0;
      static_cast<GLOBAL::SysValFont*>(sysVal)->GetFont(font, color);
      return new SysValFontProperty(caption, font, color, description);
    }
    case GLOBAL::enmSysValTypePt2d: {
      const GE3D::Point2d& p = static_cast<GLOBAL::SysValPt2d*>(sysVal)->GetValue();
      return maker.CreatePointProp(caption, description, false, p.x, p.y, 0.0);
    }
    case GLOBAL::enmSysValTypePt3d: {
      const GE3D::Point3d& p = static_cast<GLOBAL::SysValPt3d*>(sysVal)->GetValue();
      return maker.CreatePointProp(caption, description, true, p.x, p.y, p.z);
    }
    case GLOBAL::enmSysValTypeMatrix2d:
      return maker.CreateMatrix2dProp(caption, description, static_cast<GLOBAL::SysValMatrix2d*>(sysVal)->GetValue());
    case GLOBAL::enmSysValTypeMatrix3d:
      return maker.CreateMatrix3dProp(caption, description, static_cast<GLOBAL::SysValMatrix3d*>(sysVal)->GetValue());
    default:
      break;
  }
  // A new variable type needs its own case above: one without a case ends here with an assertion
  // and no row.
  GE3D_ASSERT_FALSE();
  return nullptr;
}

// Rebuilds the rows from the definitions. With a current group only that group's rows are
// replaced; otherwise the whole grid is emptied.
void PropertyGridCtrlForSysval::CreateProperty(const std::vector<const XMLIF::Element*>& sysVals) {
  wxPropertyGrid* grid = GetGrid();
  if (m_pCurrentGroup) {
    m_pCurrentGroup->DeleteChildren();
  } else {
    grid->Clear();
  }
  // The keys are pointers to the rows just deleted, so the map has to be emptied along with them.
  m_items.clear();
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  for (const XMLIF::Element* elm : sysVals) {
    const CString name = elm->GetAttr(L"Name");
    const CString caption = GLOBAL::GetCaptionAttr(elm);
    GLOBAL::SysVal* sysVal = global && global->m_pSysValContainer ? global->m_pSysValContainer->Find(name) : nullptr;
    GE3D_ASSERT(sysVal);
    wxPGProperty* item = CreateItem(sysVal, caption, sysVal->GetDescription());
    if (m_pCurrentGroup) {
      // A group already in a grid must get its rows through the grid, which keeps its layout up to
      // date. A group not yet attached has no grid and takes the row directly.
      if (m_pCurrentGroup->GetGrid()) {
        grid->AppendIn(m_pCurrentGroup, item);
      } else {
        m_pCurrentGroup->AppendChild(item);
      }
    } else {
      grid->Append(item);
    }
    // Only the variable's own row is entered, not its sub-rows. The map owns neither the row nor
    // the variable.
    m_items[item] = sysVal;
  }
  grid->Refresh();
}

// Null means that the row stands for no variable of its own, as with a category or the Color
// sub-row of a font. SaveSysValSub relies on this to tell the rows apart.
GLOBAL::SysVal* PropertyGridCtrlForSysval::GetSysVal(wxPGProperty* item) const {
  const auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : it->second;
}

wxPGProperty* PropertyGridCtrlForSysval::FindItem(const CString& name) const {
  for (const auto& [item, sysVal] : m_items) {
    if (sysVal->GetName() == name) return item;
  }
  return nullptr;
}

// The row must be one that CreateProperty entered in the map. The result is in the form that the
// variable's CheckValue and SetValue take.
VARIANT PropertyGridCtrlForSysval::GetItemVariant(wxPGProperty* item) const {
  GLOBAL::SysVal* sysVal = GetSysVal(item);
  GE3D_ASSERT(sysVal);
  if (auto* font = dynamic_cast<SysValFontProperty*>(item)) {
    LOGFONTW logFont = font->GetLogFont();
    // The row may hold a negative height from the font dialog, while the variable gets the plain
    // size: -16 is handed on as 16.
    logFont.lfHeight = std::abs(logFont.lfHeight);
    return UTIL::ConvStrToVariant(GLOBAL::SysValFont::ToFontText(logFont, font->GetColor()));
  }
  if (IsComposite(sysVal->GetType())) {
    std::vector<double> values;
    // The order of the sub-rows is the order of the numbers: sub-rows 1.5 and 2 give the list 1.5,
    // 2.
    for (unsigned i = 0; i < item->GetChildCount(); ++i) values.push_back(item->Item(i)->GetValue().GetDouble());
    return UTIL::ConvRealsToVariant(std::move(values));
  }
  if (dynamic_cast<wxFileProperty*>(item) || dynamic_cast<wxDirProperty*>(item))
    return UTIL::ConvStrToVariant(FromWx(item->GetValueAsString()));
  return GetPropertyVariant(item);
}

// Stops at the first refused value, selects its row and shows the variable's message. Nothing is
// written, so call it before SaveSysValSub, which merely asserts that the values are acceptable.
bool PropertyGridCtrlForSysval::CheckValues() {
  for (const auto& [item, sysVal] : m_items) {
    CString message;
    const VARIANT value = GetItemVariant(item);
    if (!sysVal->CheckValue(value, message)) {
      SelectProperty(item, false);
      PLATFORM::MessageBox(message, CString(), MB_OK | MB_ICONINFORMATION);
      return false;
    }
  }
  return true;
}

namespace {

// Whether the row or one of its sub-rows was changed by the user.
bool IsModified(wxPGProperty* item) {
  // The sub-rows count as well: a font whose colour alone was changed must still be saved.
  if (item->HasFlag(wxPG_PROP_MODIFIED)) return true;
  for (unsigned i = 0; i < item->GetChildCount(); ++i) {
    if (IsModified(item->Item(i))) return true;
  }
  return false;
}

}  // namespace

// Writes the rows below the given one back to their variables; the given row itself is not
// written, so pass a group or the root. A font is written only when it was modified.
void PropertyGridCtrlForSysval::SaveSysValSub(wxPGProperty* item) {
  for (unsigned i = 0; i < item->GetChildCount(); ++i) {
    wxPGProperty* sub = item->Item(i);
    if (GLOBAL::SysVal* sysVal = GetSysVal(sub)) {
      if (auto* font = dynamic_cast<SysValFontProperty*>(sub)) {
        if (IsModified(font)) {
          LOGFONTW logFont = font->GetLogFont();
          logFont.lfHeight = std::abs(logFont.lfHeight);
          GE3D_ASSERT(dynamic_cast<GLOBAL::SysValFont*>(sysVal));
          static_cast<GLOBAL::SysValFont*>(sysVal)->SetFont(logFont, font->GetColor());
        }
      } else {
        // A row left as it was writes the variable's own value: nothing is lost by a round trip through the row.
        const VARIANT value = IsModified(sub) ? GetItemVariant(sub) : sysVal->GetVariant();
        CString refusal;
        GE3D_ASSERT_IMPL(sysVal->CheckValue(value, refusal), L"sysVal->CheckValue(val, CString())", L"");
        sysVal->SetValue(value);
      }
    }
    // The descent goes on below every row, so variables inside nested categories are reached.
    // Sub-rows of a variable's row are not in the map and write nothing.
    SaveSysValSub(sub);
  }
}

void PropertyGridCtrlForSysval::SetFontFromSysVal() {
  GetGrid()->SetFont(FontFromSysVal(L"Font_PropertyWindow"));
  GetGrid()->Refresh();
}

// ---------------------------------------------------------------------------------------------------------------

void PropertyGridCtrlForOptionDlg::Create(wxWindow* parent, const XMLIF::Element* group) {
  const wxSize size = parent->GetClientSize();
  const bool made = CreateWithDescriptionBox(this, parent, wxID_ANY, wxRect(wxPoint(0, 0), size),
                                             wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER);
  GE3D_ASSERT_IMPL(made,
                   L"CMFCPropertyGridCtrl::Create(WS_CHILD | WS_VISIBLE, CRect(0,0,rc.Width(), rc.Height()), "
                   L"wndParent, IDC_STATIC)",
                   L"");
  // The page must exist before columns are titled or rows are appended.
  AddPage();
  SetColumnTitle(0, "Property");
  SetColumnTitle(1, "Value");
  ShowHeader(false);
  // Without a group the grid is still created, but stays empty.
  if (group) {
    m_pCurrentGroup = new wxPropertyCategory(ToWx(GLOBAL::GetCaptionAttr(group)), UniquePropertyName());
    // The category joins the grid before CreateProperty runs, so the rows are appended through the
    // grid. Being the current group, it is also all that a later CreateProperty call refills.
    GetGrid()->Append(m_pCurrentGroup);
    std::vector<const XMLIF::Element*> sysVals;
    for (const auto& child : group->GetChildren()) {
      // Only direct children that are variables become rows; other elements, nested groups among
      // them, are passed over.
      if (child->GetTag() == L"SysVal") sysVals.push_back(child.get());
    }
    CreateProperty(sysVals);
  }
  SetFontFromSysVal();
}

}  // namespace MFC
