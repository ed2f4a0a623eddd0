// The services of the running application that every part of the application reaches by free functions:
// the command pane, error reports, the status text and texts by name. They keep no state: the installed
// application context and the definitions hold it.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

// Prints the text in the command pane (a line break follows); an empty text prints nothing.
VELA_EXPORT void PrintMessage(const CString& text);
// Each text followed by "\r\n", joined in order and printed as one text.
VELA_EXPORT void PrintMessages(const std::vector<CString>& texts);
// An error report: the path of the current document's model first (when there is a current document with a
// database), then the texts, printed; with the system variable "DispErrorDlg" on the same lines are also shown
// in one message box.
VELA_EXPORT void ReportErrors(std::vector<CString> texts);
VELA_EXPORT void ReportError(const CString& text);
// Shows the text in the status bar; the status text of a message by name.
VELA_EXPORT void ShowStatusText(const CString& text);
VELA_EXPORT void SetStatusMessage(const CString& messageName);

// The text of a message of the application's definitions by name, in the current language.
VELA_EXPORT CString GetVelaMsg(const CString& messageName);
// The caption of a project-tree group ("TREENODE_PLAN") from the dialog "TREENODE" of the application's GUI
// definition, in the current language.
VELA_EXPORT CString GetTreeNodeCaption(const CString& ctrlName);
