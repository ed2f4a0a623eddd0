// The captions of dialogs from the application's GUI definition.
#include "App/DlgCaptions.h"

#include <wx/window.h>

#include "App/VelaAppKey.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/WxText.h"

DlgCaptions GetDialogCaptions(const CString& dlgName, const DlgCaptionTable& table) {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  const GLOBAL::GlobalGuiDef& gui = *global->m_pGuiDef;
  DlgCaptions captions;
  captions.title = GLOBAL::GetCaptionAttr(gui.GetDlgElement(GetVelaAppKey(), dlgName));
  for (const auto& [id, name] : table)
    captions.controls.emplace_back(id, gui.GetCtrlCaption(GetVelaAppKey(), dlgName, name));
  return captions;
}

void SetDialogCaptions(wxWindow* dialog, const CString& dlgName, const DlgCaptionTable& table) {
  const DlgCaptions captions = GetDialogCaptions(dlgName, table);
  dialog->SetLabel(MFC::ToWx(captions.title));
  for (const auto& [id, caption] : captions.controls) {
    if (wxWindow* control = dialog->FindWindow(id)) control->SetLabel(MFC::ToWx(caption));
  }
}
