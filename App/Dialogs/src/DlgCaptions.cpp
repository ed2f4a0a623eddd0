// The captions of dialogs from the application's GUI definition.
#include "App/DlgCaptions.h"

#include <wx/window.h>

#include <algorithm>

#include "App/VelaAppKey.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/WxText.h"

// Looks up a dialog's title and control captions in the application's GUI definition and puts them
// on the window by control id. GetDialogCaptions does the lookup and SetCaptions the writing; the
// two functions with a length unit add a step between them that marks chosen captions with the
// current unit. The global object and its GUI definition must exist before any of this is called.
DlgCaptions GetDialogCaptions(const CString& dlgName, const DlgCaptionTable& table) {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  const GLOBAL::GlobalGuiDef& gui = *global->m_pGuiDef;
  DlgCaptions captions;
  captions.title = GLOBAL::GetCaptionAttr(gui.GetDlgElement(GetVelaAppKey(), dlgName));
  // The result keeps the table's order and length, so a caller can pair the captions with its own
  // list by position, as the panes dialog does.
  for (const auto& [id, name] : table)
    captions.controls.emplace_back(id, gui.GetCtrlCaption(GetVelaAppKey(), dlgName, name));
  return captions;
}

namespace {

void SetCaptions(wxWindow* dialog, const DlgCaptions& captions) {
  dialog->SetLabel(MFC::ToWx(captions.title));
  for (const auto& [id, caption] : captions.controls) {
    // FindWindow gives null for an id the window does not have; that caption is then skipped.
    if (wxWindow* control = dialog->FindWindow(id)) control->SetLabel(MFC::ToWx(caption));
  }
}

}  // namespace

void SetDialogCaptions(wxWindow* dialog, const CString& dlgName, const DlgCaptionTable& table) {
  SetCaptions(dialog, GetDialogCaptions(dlgName, table));
}

DlgCaptions GetDialogCaptionsWithLengthUnit(const CString& dlgName, const DlgCaptionTable& table,
                                            const std::vector<int>& lengthIds) {
  DlgCaptions captions = GetDialogCaptions(dlgName, table);
  const CString unit = GetCurrentLengthUnit().name;
  for (auto& [id, caption] : captions.controls) {
    // With the unit "mm" and the id in lengthIds, "Height" becomes "Height (mm)"; captions of
    // other ids stay as they are.
    if (std::find(lengthIds.begin(), lengthIds.end(), id) != lengthIds.end())
      caption.AppendFormat(L" (%s)", unit.GetString());
  }
  return captions;
}

void SetDialogCaptionsWithLengthUnit(wxWindow* dialog, const CString& dlgName, const DlgCaptionTable& table,
                                     const std::vector<int>& lengthIds) {
  SetCaptions(dialog, GetDialogCaptionsWithLengthUnit(dlgName, table, lengthIds));
}
