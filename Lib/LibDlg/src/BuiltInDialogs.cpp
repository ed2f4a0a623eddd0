// The main frame's built-in dialogs.
#include "LibDlg/BuiltInDialogs.h"

#include "LibDlg/DlgLang.h"
#include "LibDlg/DlgOption.h"
#include "LibDlg/HtmlHelp.h"

namespace DLG {

void BuiltInDialogs::BuiltInDialogsIF_ChangeLanguage(wxWindow*) {
  DlgLang dialog;
  dialog.DoModal();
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
