// The prompt service of the user interface: every message box of the system is a wxMessageDialog, every
// file-name question a wxFileDialog.
#pragma once

#include "LibPlatform/Prompt.h"

class wxMessageDialog;

namespace MFC {

class WxPrompt : public PLATFORM::PromptIF {
 public:
  // A box with the buttons and icon of the MB_ type, modal over the active top-level window. Abort,
  // Retry and Ignore are Yes, No and Cancel buttons labelled so; the answer is the IDOK, IDCANCEL, IDYES,
  // IDNO, IDABORT, IDRETRY or IDIGNORE of the button chosen. Its title is the caption (TitleOf).
  int PromptIF_MessageBox(const CString& text, const CString& caption, unsigned type) override;
  // A wxFileDialog over the main window: an open dialog takes existing files only, a save dialog asks before it
  // overwrites the name typed; each confirmed name goes through the question's accept, which may ask again. A name
  // that is a folder (its path typed, then Return) opens that folder in the dialog instead; a name the accept
  // refused is asked again in its own folder, with that name.
  std::optional<CString> PromptIF_FileName(const PLATFORM::FileNameQuestion& question) override;
  // The index among the chooser's filters of the one selected now, or PLATFORM::FileNameQuestion::kNoFilter when
  // the chooser names none, or one that is not among its filters (it may, after a location was typed or the search
  // ran). Read from the GTK chooser itself (a GtkFileChooser: the wxFileDialog's handle), never through
  // wxFileDialog::GetFilterIndex, which fails an assertion of the toolkit then.
  static int SelectedFilterIndex(void* gtkFileChooser);
  // The toolkit's wildcard of a filter text ("caption|patterns|" pairs): the closing bar dropped, each pattern
  // trimmed ("*.step; *.stp") and also given in upper case, since the toolkit's patterns are case-sensitive.
  static CString WildcardOfFilter(const CString& filter);

  // A message box's title: the caption, or without one the application's name, as every box of the system has a
  // title.
  static CString TitleOf(const CString& caption);
  // The wxMessageDialog style of an MB_ type.
  static long DialogStyle(unsigned type);
  // The MB_ answer of a wxMessageDialog result (wxID_OK, wxID_YES...) under an MB_ type.
  static int Answer(unsigned type, int wxResult);
  // The box's button labels for the MB_ type: Abort, Retry and Ignore as above; OK, Cancel, Yes and No as the
  // definitions give them in the current language (OK and Cancel of "Common", Yes and No of "PropertiesWnd"),
  // while they are read.
  static void SetButtonLabels(wxMessageDialog& dialog, unsigned type);
};

}  // namespace MFC
