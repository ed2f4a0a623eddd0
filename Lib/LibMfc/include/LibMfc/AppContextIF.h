// What the user-interface libraries ask of the running application: its main frame, command manager, active
// view, recent files and open documents. The application object implements it; tests give fakes.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

class wxDocument;

namespace COMMAND {
class CommandMgr;
}

namespace MFC {

class MFCMainFrameMDI;
class MFCView;

class AppContextIF {
 public:
  // The main frame, or null while there is none (before start-up, after shutdown, in tests without windows).
  virtual MFCMainFrameMDI* AppContextIF_GetMainFrame() = 0;
  // The command manager of the application, or null while no command framework is attached.
  virtual COMMAND::CommandMgr* AppContextIF_GetCommandMgr() = 0;
  // The active view of the main frame's active child frame, or null.
  virtual MFCView* AppContextIF_GetActiveView() = 0;
  // Puts the path at the top of the recent-file list.
  virtual void AppContextIF_AddToRecentFileList(const CString& path) = 0;
  // The recent files, newest first.
  virtual std::vector<CString> AppContextIF_GetRecentFiles() = 0;
  // Every open document: templates in registration order, each template's documents in their order.
  virtual std::vector<wxDocument*> AppContextIF_GetDocuments() = 0;

 protected:
  ~AppContextIF() = default;
};

}  // namespace MFC
