// The main frame's built-in dialogs as this library builds them: the language dialog, the options dialog and the
// user manual. The application gives one to its main frame at start-up.
#pragma once

#include "LibMfc/BuiltInDialogsIF.h"

namespace DLG {

class BuiltInDialogs : public MFC::BuiltInDialogsIF {
 public:
  // The language dialog; a changed language is followed by the message "GMSG_LANG_1" (a restart completes it).
  void BuiltInDialogsIF_ChangeLanguage(wxWindow* parent) override;
  void BuiltInDialogsIF_Option(wxWindow* parent, const std::vector<XMLIF::Element*>& groups) override;
  void BuiltInDialogsIF_ShowHelp(wxWindow* parent) override;
  virtual ~BuiltInDialogs() = default;
};

// The one object for the process's main frame.
BuiltInDialogs& GetBuiltInDialogs();

}  // namespace DLG
