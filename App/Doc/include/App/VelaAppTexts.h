// The application's own texts by their numbers: the frame's title, the document templates' string, the window
// list's command, the message bar's tips and text, the edit menu's title, the titles of the save prompts and the
// failed new document.
#pragma once

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace VelaAppTexts {

constexpr int kFrameTitle = 209;
// "\nVela\nVela\n\n\nVela.Document\nVela.Document": window title, document name, new-file name, filter name,
// filter extension, file-type id, file-type name.
constexpr int kTemplate = 225;
constexpr int kWindowList = 226;
constexpr int kMessageBarButtonTip = 289;
constexpr int kMessageBarText = 290;
constexpr int kMessageBarImageTipTitle = 291;
constexpr int kMessageBarImageTip = 292;
constexpr int kEditMenu = 297;
constexpr int kSaveAsTitle = 61441;
constexpr int kSaveCopyTitle = 61444;
constexpr int kNewDocumentFailed = 61700;

// The text of a number; a number without one fails the assertion "bNameValid".
VELA_EXPORT CString Get(int id);
// Field n (from 0) of the templates' string; empty past its last field.
VELA_EXPORT CString TemplateField(int n);

}  // namespace VelaAppTexts
