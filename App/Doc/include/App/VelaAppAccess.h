// The services of the running application that every part of the application reaches by free functions:
// the command pane, error reports, the status text, texts by name, the documents, commands by name, the debug
// log and the self-test data. They keep no state: the installed application context and the definitions hold it.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Base/Assert.h"
#include "LibPlatform/CString.h"

namespace PSET {
class Property;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

class VelaDbDatabaseIfc;
class VelaDbDocument;
class VelaMVDoc;

// Prints the text in the command pane (a line break follows); an empty text prints nothing.
VELA_EXPORT void PrintMessage(const CString& text);
// Each text followed by "\r\n", joined in order and printed as one text.
VELA_EXPORT void PrintMessages(const std::vector<CString>& texts);
// An error report: the path of the current document's model first (when there is a current document with a
// database), then the texts, printed; with the system variable "DispErrorDlg" on the same lines are also shown
// in one message box.
VELA_EXPORT void ReportErrors(std::vector<CString> texts);
VELA_EXPORT void ReportError(const CString& text);
// An error report about a file whatever document is current: the path first, then the texts.
VELA_EXPORT void ReportErrorsOfFile(const CString& path, const std::vector<CString>& texts);
// Shows the text in the status bar; the status text of a message by name.
VELA_EXPORT void ShowStatusText(const CString& text);
// The status bar's idle text in the current language ("MSG_READY"; "Ready" before the definitions are read).
VELA_EXPORT CString GetReadyText();
VELA_EXPORT void SetStatusMessage(const CString& messageName);

// Whether the program serves automation (system variable "UseAsComExeServer"); false before the definitions are
// there.
VELA_EXPORT bool IsUseAsComExeServer();
// The automation operations' first step: the assertion "IsUseAsComExeServer()".
#define VELA_ASSERT_AUTOMATION() GE3D_ASSERT_IMPL(IsUseAsComExeServer(), L"IsUseAsComExeServer()", L"")

// The text of a message of the application's definitions by name, in the current language.
VELA_EXPORT CString GetVelaMsg(const CString& messageName);
// The caption of a project-tree group ("TREENODE_PLAN") from the dialog "TREENODE" of the application's GUI
// definition, in the current language.
VELA_EXPORT CString GetTreeNodeCaption(const CString& ctrlName);

// Every open framework document of the application, in the order of its templates.
VELA_EXPORT std::vector<VelaMVDoc*> GetVelaMVDocs();
// The application's current document, or null when there is none (or no installed context).
VELA_EXPORT VelaDbDocument* GetCurrentVelaDbDocument();
// The database of the current document when it is an IFC database; otherwise null.
VELA_EXPORT VelaDbDatabaseIfc* GetCurrentDbDatabaseIfc();

// Runs the command by name with the parameters on this thread; the parameters are deleted and the list emptied
// once the command has run, also when it throws. What the command throws reaches the caller. False when the command
// did not run to its end (VelaAppContextIF::RunCommandWithParams).
VELA_EXPORT bool RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params);
VELA_EXPORT void RunCommand(const CString& name);
VELA_EXPORT void RunCmdFileSave();
// "_CmdFileOpen" with one unnamed text parameter holding the path.
VELA_EXPORT void RunCmdFileOpen(const CString& path);
VELA_EXPORT void RunCmdFileCloseAll();
// The open dialog of IFC files under its own key ("App_ShowDlgFileOpenSave"), which remembers its folder and
// filter: true and the chosen full path when the user confirmed; false (path unchanged) when cancelled.
VELA_EXPORT bool ShowDlgFileOpenSave(CString& path);
VELA_EXPORT void RunCmdUndo();
VELA_EXPORT void RunCmdUndoMark();
// Deletes exactly the live instances of the list: every view's selection is cleared, they are selected in every
// view (the properties pane follows), then "_CmdDelete" runs with their STEP ids as parameters, so that those
// without a mesh in the view go too. Without a live instance nothing runs.
VELA_EXPORT void RunCmdDelete(const std::vector<STPIF::Instance*>& instances);
VELA_EXPORT void RunCmdRedo();
VELA_EXPORT void RunCmdHelp();

// The debug log: "<program file name>.log" in the application's state folder ($XDG_STATE_HOME/Kestrel).
// InitDebugLogPath deletes that file (only that file; a deletion that fails is reported and start-up goes on)
// and returns its path; WriteDebugLog appends the line and a line feed in UTF-8.
VELA_EXPORT CString GetDebugLogPath();
VELA_EXPORT CString InitDebugLogPath();
VELA_EXPORT void WriteDebugLog(const CString& line);

// The self-tests' IFC files: "<self-test data folder>/IFC/TestData" of the self-test configuration.
VELA_EXPORT CString GetUnitTestDataFolder();
// The folder where the self-tests edit copies of their models: "<self-test folder>/SelfTestCopies".
VELA_EXPORT CString GetUnitTestWorkFolder();
// Copies the file of that name from the self-test folder into the self-tests' own folder (GetUnitTestWorkFolder),
// over the copy a run before left (whose window, if still open, is closed unsaved), opens the copy through
// "_CmdFileOpen" and returns the STEP document of the document that is current then. The self-test's model itself
// is never opened, so that no edit of a self-test can be saved over it.
VELA_EXPORT STPIF::STPHelper* OpenUnitTestFile(const CString& name);
// The same under another name in the self-tests' own folder (several self-tests edit copies of one model): the one
// routine by which a self-test gets a model to edit and save, so that a save and its backup stay in that folder.
VELA_EXPORT STPIF::STPHelper* OpenUnitTestCopy(const CString& name, const CString& copyName);
