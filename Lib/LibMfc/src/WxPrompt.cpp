// The prompt service of the user interface: message boxes as wxMessageDialog, file names as wxFileDialog.
#include "LibMfc/WxPrompt.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"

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

CString WxPrompt::TitleOf(const CString& caption) {
  if (!caption.IsEmpty()) return caption;
  const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
  return name.empty() ? CString(L"Kestrel") : FromWx(name);
}

int WxPrompt::PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) {
  // Without a parent wxWidgets makes the box modal over the active top-level window.
  wxMessageDialog dialog(nullptr, ToWx(text), ToWx(TitleOf(caption)), DialogStyle(type));
  SetButtonLabels(dialog, type);
  return Answer(type, dialog.ShowModal());
}

void WxPrompt::SetButtonLabels(wxMessageDialog& dialog, unsigned type) {
  CString ok, cancel, yes, no;
  if (const GLOBAL::Global* global = GLOBAL::Global::Current(); global && global->m_pGuiDef) {
    ok = global->m_pGuiDef->GetCtrlCaption(nullptr, L"Common", L"OK");
    cancel = global->m_pGuiDef->GetCtrlCaption(nullptr, L"Common", L"Cancel");
    // The definitions' only Yes and No are those of the properties pane.
    yes = global->m_pGuiDef->GetCtrlCaption(nullptr, L"PropertiesWnd", L"Yes");
    no = global->m_pGuiDef->GetCtrlCaption(nullptr, L"PropertiesWnd", L"No");
  }
  const auto label = [](const CString& text, int stock) {
    return text.IsEmpty() ? wxMessageDialog::ButtonLabel(stock) : wxMessageDialog::ButtonLabel(ToWx(text));
  };
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
      dialog.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
      break;
    case MB_RETRYCANCEL:
      dialog.SetOKCancelLabels("&Retry", label(cancel, wxID_CANCEL));
      break;
    case MB_YESNOCANCEL:
      dialog.SetYesNoCancelLabels(label(yes, wxID_YES), label(no, wxID_NO), label(cancel, wxID_CANCEL));
      break;
    case MB_OKCANCEL:
      dialog.SetOKCancelLabels(label(ok, wxID_OK), label(cancel, wxID_CANCEL));
      break;
    case MB_YESNO:
      dialog.SetYesNoLabels(label(yes, wxID_YES), label(no, wxID_NO));
      break;
    default:
      dialog.SetOKLabel(label(ok, wxID_OK));
      break;
  }
}

CString WxPrompt::WildcardOfFilter(const CString& filter) {
  // Fields alternate caption, patterns; the closing bar leaves an empty last field.
  std::vector<CString> fields;
  int start = 0;
  for (;;) {
    const int bar = filter.Find(L'|', start);
    if (bar < 0) {
      if (start < filter.GetLength()) fields.push_back(filter.Mid(start));
      break;
    }
    fields.push_back(filter.Mid(start, bar - start));
    start = bar + 1;
  }
  CString wildcard;
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    CString patterns;
    const CString& list = fields[i + 1];
    int from = 0;
    for (CString pattern = list.Tokenize(L";", from); from >= 0; pattern = list.Tokenize(L";", from)) {
      pattern.Trim();
      if (pattern.IsEmpty()) continue;
      CString upper = pattern;
      upper.MakeUpper();
      patterns += (patterns.IsEmpty() ? L"" : L";") + pattern;
      if (upper != pattern) patterns += L";" + upper;
    }
    if (!wildcard.IsEmpty()) wildcard += L"|";
    wildcard += fields[i] + L"|" + patterns;
  }
  return wildcard;
}

int WxPrompt::SelectedFilterIndex(void* gtkFileChooser) {
  if (!gtkFileChooser || !GTK_IS_FILE_CHOOSER(gtkFileChooser)) return PLATFORM::FileNameQuestion::kNoFilter;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(gtkFileChooser);
  GtkFileFilter* selected = gtk_file_chooser_get_filter(chooser);
  if (!selected) return PLATFORM::FileNameQuestion::kNoFilter;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  const gint index = g_slist_index(filters, selected);
  g_slist_free(filters);
  return index >= 0 ? index : PLATFORM::FileNameQuestion::kNoFilter;
}

std::optional<CString> WxPrompt::PromptIF_FileName(const PLATFORM::FileNameQuestion& question) {
  const long style = question.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // Transient for the main window, so that it stays above it.
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxFileDialog dialog(parent, question.open ? "Open" : "Save As", ToWx(question.folder), ToWx(question.proposedName),
                      ToWx(WildcardOfFilter(question.filter)), style);
  for (;;) {
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    CString path = FromWx(dialog.GetPath());
    // A folder's path typed as the name opens that folder in the dialog, as a double click on it does: a name that
    // is a folder is no file to save to or open.
    std::error_code error;
    if (std::filesystem::is_directory(PLATFORM::ToNativePath(path), error)) {
      dialog.SetDirectory(ToWx(path));
      dialog.SetFilename(wxString());
      continue;
    }
    const std::filesystem::path chosen(PLATFORM::ToNativePath(path));
    if (!question.accept || question.accept(path, SelectedFilterIndex(dialog.GetHandle()))) return path;
    // Asked again where the refused name was, with that name, not in the folder the dialog first showed.
    dialog.SetDirectory(ToWx(PLATFORM::FromNativePath(chosen.parent_path().string())));
    dialog.SetFilename(ToWx(PLATFORM::FromNativePath(chosen.filename().string())));
  }
}

}  // namespace MFC
