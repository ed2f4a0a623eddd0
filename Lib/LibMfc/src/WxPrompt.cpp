// The prompt service of the user interface: message boxes as wxMessageDialog, file names as wxFileDialog.
#include "LibMfc/WxPrompt.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "LibMfc/WxText.h"

namespace MFC {

long WxPrompt::DialogStyle(unsigned type) {
  long style = 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      style = wxOK | wxCANCEL;
      break;
    case MB_ABORTRETRYIGNORE:
    case MB_YESNOCANCEL:
      style = wxYES_NO | wxCANCEL;
      break;
    case MB_YESNO:
      style = wxYES_NO;
      break;
    case MB_RETRYCANCEL:
      style = wxOK | wxCANCEL;
      break;
    default:
      style = wxOK;
      break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      style |= wxICON_ERROR;
      break;
    case MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case MB_ICONWARNING:
      style |= wxICON_WARNING;
      break;
    case MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      style |= wxICON_NONE;
      break;
  }
  return style | wxCENTRE;
}

int WxPrompt::Answer(unsigned type, int wxResult) {
  const unsigned buttons = type & MB_TYPEMASK;
  switch (wxResult) {
    case wxID_OK:
      return buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES:
      return buttons == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO:
      return buttons == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    default:  // wxID_CANCEL, and a box closed by the window manager
      if (buttons == MB_ABORTRETRYIGNORE) return IDIGNORE;
      if (buttons == MB_OK) return IDOK;
      if (buttons == MB_YESNO) return IDNO;
      return IDCANCEL;
  }
}

int WxPrompt::PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) {
  // Without a parent wxWidgets makes the box modal over the active top-level window.
  wxMessageDialog dialog(nullptr, ToWx(text), ToWx(caption), DialogStyle(type));
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
      dialog.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
      break;
    case MB_RETRYCANCEL:
      dialog.SetOKCancelLabels("&Retry", wxID_CANCEL);
      break;
    default:
      break;
  }
  return Answer(type, dialog.ShowModal());
}

std::optional<CString> WxPrompt::PromptIF_FileName(const PLATFORM::FileNameQuestion& question) {
  // wxWidgets' filter has no closing bar.
  CString filter = question.filter;
  if (filter.GetLength() > 0 && filter.Right(1) == L"|") filter = filter.Left(filter.GetLength() - 1);
  const long style = question.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  wxFileDialog dialog(nullptr, question.open ? "Open" : "Save As", ToWx(question.folder), ToWx(question.proposedName),
                      ToWx(filter), style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  CString path = FromWx(dialog.GetPath());
  if (!question.open && !question.defaultExtension.IsEmpty() && wxFileName(dialog.GetPath()).GetExt().IsEmpty())
    path += L"." + question.defaultExtension;
  return path;
}

}  // namespace MFC
