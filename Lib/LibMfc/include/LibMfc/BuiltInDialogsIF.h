// The dialogs that the main frame's built-in commands open, given to the frame by the application once the
// dialog library is built. Without them those commands fail with an error that names the missing dialog.
#pragma once

#include <vector>

class wxWindow;

namespace XMLIF {
class Element;
}

namespace MFC {

class BuiltInDialogsIF {
 public:
  // The language dialog, modal over parent.
  virtual void BuiltInDialogsIF_ChangeLanguage(wxWindow* parent) = 0;
  // The options dialog over the top-level groups of every system-variable definition, modal over parent.
  virtual void BuiltInDialogsIF_Option(wxWindow* parent, const std::vector<XMLIF::Element*>& groups) = 0;
  // Opens the user manual. A missing manual throws GE3D::ExceptionNotFoundFille.
  virtual void BuiltInDialogsIF_ShowHelp(wxWindow* parent) = 0;

 protected:
  ~BuiltInDialogsIF() = default;
};

}  // namespace MFC
