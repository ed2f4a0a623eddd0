// The holder of the GUI definitions: the ribbon, icons, menus and the captions of dialogs and controls, one document
// per registering application.
#pragma once

#include "LibGlobal/GlobalDefA.h"

namespace GLOBAL {

class GlobalGuiDef : public GlobalDefA {
 public:
  // The libraries' document, embedded as the "XML" resource of this id.
  static constexpr int kLibraryResourceId = 4004;

  // Reads and registers the libraries' document (under null); a missing or malformed one fails its
  // assertion and the holder is not made.
  GlobalGuiDef();
  ~GlobalGuiDef() override;

  // The Dlg element of that name in the application's GUI definition (null: the libraries'). An application
  // without a definition fails the assertion "root"; a name missing or given twice fails the search.
  XMLIF::Element* GetDlgElement(App app, const CString& dlgName) const;
  // The caption of the dialog's Ctrl, and the text of its Msg, of that name, in the current language.
  CString GetCtrlCaption(App app, const CString& dlgName, const CString& ctrlName) const;
  CString GetDlgMsg(App app, const CString& dlgName, const CString& msgName) const;
};

}  // namespace GLOBAL
