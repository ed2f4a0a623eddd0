// The main frame's built-in dialogs.
#include "LibDlg/BuiltInDialogs.h"

#include "LibDlg/DlgLang.h"
#include "LibDlg/DlgOption.h"
#include "LibDlg/HtmlHelp.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Prompt.h"

namespace DLG {

void BuiltInDialogs::BuiltInDialogsIF_ChangeLanguage(wxWindow*) {
  const int before = GLOBAL::SysValHelper::GetInt(L"Language");
  DlgLang dialog;
  dialog.DoModal();
  // Dialogs take the new language at once, the ribbon and the panes' titles at the next start: the user is told.
  if (GLOBAL::SysValHelper::GetInt(L"Language") != before)
    PLATFORM::MessageBox(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_LANG_1"), CString(), MB_OK | MB_ICONINFORMATION);
}

void BuiltInDialogs::BuiltInDialogsIF_Option(wxWindow*, const std::vector<XMLIF::Element*>& groups) {
  DlgOption dialog(groups);
  dialog.DoModal();
}

void BuiltInDialogs::BuiltInDialogsIF_ShowHelp(wxWindow* parent) { ShowHtmlHelp(parent); }

BuiltInDialogs& GetBuiltInDialogs() {
  static BuiltInDialogs dialogs;
  return dialogs;
}

}  // namespace DLG
