// Captions of the library's dialogs.
#include "DlgCaptions.h"

#include <wx/window.h>

#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/WxText.h"

namespace DLG {

// Gives a dialog its title and its standard buttons their labels from the GUI definition held by
// the current global object, which must exist. The buttons are looked up by id, so they have to be
// built before this runs.
void SetCommonCaptions(wxWindow* dialog, const CString& dlgName) {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  dialog->SetLabel(MFC::ToWx(GLOBAL::GetCaptionAttr(global->m_pGuiDef->GetDlgElement(nullptr, dlgName))));
  // FindWindow gives null when the dialog has no such button, which is then left out.
  if (wxWindow* ok = dialog->FindWindow(wxID_OK))
    ok->SetLabel(MFC::ToWx(global->m_pGuiDef->GetCtrlCaption(nullptr, L"Common", L"OK")));
  if (wxWindow* cancel = dialog->FindWindow(wxID_CANCEL))
    cancel->SetLabel(MFC::ToWx(global->m_pGuiDef->GetCtrlCaption(nullptr, L"Common", L"Cancel")));
}

}  // namespace DLG
