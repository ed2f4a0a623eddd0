// Command ids of the user interface: the range that ribbon buttons, menus and context menus take their ids
// from, and the ids of the frame's standard file commands.
#pragma once

#include <wx/defs.h>

namespace MFC {

// Ribbon buttons, ribbon combo boxes and the application's context menus take ids from 7000 upward; the main
// frame routes every menu, ribbon and update-UI event of 7000 to 9000 to its command names.
constexpr int kCommandIdFirst = 7000;
constexpr int kCommandIdLast = 9000;

// The standard commands of the frame, as wxWidgets names them (the document manager handles these ids).
constexpr int kIdFileNew = wxID_NEW;
constexpr int kIdFileOpen = wxID_OPEN;
constexpr int kIdFileClose = wxID_CLOSE;
constexpr int kIdFileSave = wxID_SAVE;
constexpr int kIdFileSaveAs = wxID_SAVEAS;
constexpr int kIdFilePrint = wxID_PRINT;
constexpr int kIdAppExit = wxID_EXIT;
constexpr int kIdHelp = wxID_HELP;

}  // namespace MFC
