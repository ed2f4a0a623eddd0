// The application object, the one wxWidgets application of the process: start-up (definitions, add-ins, the
// document template, the main frame, the files named on the command line), the one routine that opens every
// model, the new-model and open-file commands, and shutdown in order (documents before the add-ins that made
// their databases).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "App/VelaAppContextIF.h"
#include "App/VelaExport.h"
#include "LibComServer/AutomationIF.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDocManager.h"

class VelaAddInMgr;
class VelaAppContextGui;
class VelaDbDocumentMgr;
class VelaMVDoc;
class VelaMVMainFrm;
class wxCloseEvent;
class wxDocTemplate;
class wxTimer;
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// The document manager of the application: its new-file and open-file commands are the application's.
class VELA_EXPORT VelaDocManager : public MFC::MFCDocManager {
 public:
  explicit VelaDocManager(MFC::AppContextIF* context);
};

class VELA_EXPORT VelaApp : public MFC::MFCApp, public LibComServer::ComRheaApplication {
 public:
  // Keys of the document templates: 0 the 3D view (the first, which opens every file), 3 section, 1 plan,
  // 2 elevation, 4 table view.
  static constexpr int kTemplate3D = 0;
  static constexpr int kTemplatePlan = 1;
  static constexpr int kTemplateElevation = 2;
  static constexpr int kTemplateSection = 3;
  static constexpr int kTemplateGrid = 4;
  // With KESTREL_EXIT_AFTER_FIRST_FRAME set, the program prints this line on standard output once the 3D view of
  // the last file of its command line has drawn the first frame that shows the model, and ends (bench/app_open).
  static constexpr const char* kFirstFrameLine = "first frame drawn";

  VelaApp();
  ~VelaApp() override;

  // The running application; asserts that there is one.
  static VelaApp& Get();

  bool OnInit() override;
  int OnExit() override;
  // A command that waits is cancelled first; the application exits once it has ended.
  void ExitMainLoop() override;
  // The main frame's command manager (null without a frame).
  COMMAND::CommandMgr* AppContextIF_GetCommandMgr() override;

  // Opens the file as a new document with its project tree and its meshes, shown in a 3D view, and prints
  // "The file was opened. [path]" and the elapsed time, then "Canceled." when the user cancelled the drawing of
  // the model (the window stays, with what was drawn). A file already open only brings its window forward. A
  // file that cannot be opened is reported, leaves no window and leaves the recent files as they were; a file no add-in
  // opens never shows a window at all. Returns the document, or null.
  VelaMVDoc* OnFileOpen(const CString& path);

  // Automation (the application object's methods). Each first asserts "IsUseAsComExeServer()". The documents'
  // and views' automation objects are those their holders made (none while no automation server serves).
  std::vector<LibComServer::ComObjectA*> ComGetComDocs() override;
  LibComServer::ComObjectA* ComGetActiveDocument() override;
  // The automation object of the document that holds the file (one already open for it included); a file that
  // does not open raises VelaException naming the path and why (a folder; the reasons reported meanwhile reach
  // the client with it, and the command pane; no message box is shown to anybody).
  LibComServer::ComObjectA* ComOpenDocument(const CString& path) override;
  // The automation object of the new model; VelaException when none was made (no template file).
  LibComServer::ComObjectA* ComNewDocument() override;
  // Closes the document whose automation object it is, without asking (unsaved changes are dropped, as the
  // framework's close-document operation does); false when it belongs to no open document (or is null). A command
  // that waits for input or shows its dialog is cancelled first and the document goes once it has ended
  // (RunWhenNoCommandWorks).
  bool ComCloseDocument(LibComServer::ComObjectA* document) override;
  // The documents collection's Close: every open model closes, or none does (CloseDocumentsForClient).
  void ComCloseDocuments() override;
  // Closes the view whose automation object it is, as its window's close does (a 3D view takes its model's other
  // views with it); false when it belongs to no open view (or is null).
  bool ComCloseView(LibComServer::ComObjectA* view) override;
  // Ends the program once the present event has been handled, as the main window's close does, in every state
  // (Quit with QuitRoad::kClient): from the call on, every call that would run or change something is refused. No
  // question waits for a person: with models that have unsaved changes the program stays and a VelaException
  // names them (RefuseQuitWithChanges).
  void ComQuit() override;

  // How a quit ends once nothing works any more; a later road that asks less wins over an earlier one.
  enum class QuitRoad {
    kWindow,  // the main window's close (its title bar, Alt+F4, the window manager's, Exit, Ctrl+Q): the
              // framework's close, which asks about unsaved changes and may be cancelled
    kClient,  // an automation client's quit: models changed meanwhile keep the program, nobody is asked
    kForced,  // a close that cannot be refused (a session's end, a close with force): nothing is asked
  };
  // The one road out of the program, whatever asks for it: the work stops (a model being opened and a command's
  // action are cancelled as the status bar's Cancel cancels them, a command that waits as Escape cancels it, every
  // modal window ends as cancelled), and the main window closes only once no thread, nested event loop or question
  // of that work is left (QuitWhenNothingWaits). Until then every automation call that would run or change
  // something is refused and no model starts to open.
  void Quit(QuitRoad road);
  // The main window's close handler asks first: true when the close was taken over (the window closes through
  // Quit once nothing works any more); false for the quit's own close, which goes on as the framework's.
  bool TakeWindowClose(bool canVeto);
  // The main window's close asked while a modal window is shown (which the toolkit drops): taken (true) as the
  // window's quit while a command's long task works under its dialog (VelaLongTask), or while a quit is pending;
  // otherwise left to the toolkit, which keeps the window under a person's window.
  bool TakeCloseUnderModalWindow();
  // A session's end (its query, its end, SIGTERM) closes the window as its close does (Quit).
  void OnSessionEnd(wxCloseEvent& event);
  // Called by the program before it starts (never by tests): SIGTERM, which ends a desktop session, is a session's
  // end for the running application.
  static void EndSessionOnSigterm() { s_endSessionOnSigterm = true; }
  // The text in the command pane (an empty text prints nothing).
  void ComPrintMesage(const CString& message) override;
  // A new model from the template file of "TemplateFileNameForIFC" (looked for in the working folder, then
  // beside the program), titled "*untitled*", unmodified and without undo history; neither the template nor
  // "*untitled*" enters the recent files. The new model's document, or null when none was made.
  VelaMVDoc* OnFileNew();
  // The pending path when there is one, otherwise the path the user chooses; then an empty undo history.
  void OnFileOpenCommand();
  // Save (Ctrl+S, the ribbon, "_CmdFileSave") and Save As of the model of the active window, whatever window or
  // pane has the focus (a table tab, the command input): through the document's one save routine. Without a model
  // the command pane says so.
  void OnFileSaveCommand(bool saveAs);
  // The recent file of that place in the list (0 the newest), opened as OnFileOpenCommand opens a chosen file. A
  // file that no longer exists is reported and taken off the list.
  void OnRecentFileCommand(size_t index);
  // A file for the next open-file command to open without asking (empty: ask).
  void SetPendingOpenPath(const CString& path) { m_pendingOpenPath = path; }
  // The products whose meshes an open makes: without a sampler (the program) every product; tests of large models
  // give one that picks a few, and everything else of the open (read, tree, views, frame) runs as always. An
  // empty pick makes no meshes.
  using MeshSampler = std::function<std::vector<STPIF::Instance*>(STPIF::STPHelper&)>;
  void SetOpenMeshSampler(MeshSampler sampler) { m_openMeshSampler = std::move(sampler); }

  // " <product name> <product version> ".
  CString GetMainFrameTitle();
  wxDocTemplate* FindDoctemplate(int key) const;
  VelaMVMainFrm* GetMainFrame() const;
  VelaDbDocumentMgr* GetVelaDbDocumentMgr() const { return m_velaDbDocumentMgr.get(); }
  VelaAddInMgr* GetVelaAddInMgr() const { return m_velaAddInMgr.get(); }
  // The lines printed to the command pane since start-up, in order.
  const std::vector<CString>& GetPrintedLines() const;

  // The command line after the options the program reads before it starts (main.cpp) and those the toolkit took:
  // the models' paths, in order, relative ones taken from the working folder, and the arguments that look like
  // options but are none. An argument that starts with "-" is a model when a file has that name, and every argument
  // after "--" is one.
  struct CommandLine {
    std::vector<CString> paths;
    std::vector<CString> unknownOptions;
  };
  static CommandLine ReadCommandLine(const std::vector<CString>& args);
  // The start's opening of the command line's models, in order: each unknown option is printed with a line that
  // says how to name a model whose name starts with "-", each model is opened (OnFileOpen), a failure reported
  // with the file's path and the next one opened all the same. With exitAfterFirstFrame the program ends once the
  // last model's view has drawn its first frame (bench/app_open), or at once when no model opened.
  void OpenCommandLine(const CommandLine& line, bool exitAfterFirstFrame);

 protected:
  MFC::MFCDocManager* CreateDocManager() override;
  // Start-up after the services of the base: false ends the run.
  virtual bool StartUp();

 private:
  // The end of a run of bench/app_open (see kFirstFrameLine): the line once the view's canvas has drawn its next
  // frame, then the frame closes.
  void ReportFirstFrame(wxWindow* canvas);
  // After the command line's files: the active model's view draws again for the line when the last file armed
  // no view (it could not be opened); without any model "no model was opened".
  void ExitAfterFirstFrame();
  void DeleteDurationLogs();
  // From the frame's showing on: the settings warnings given so far, then every later one, in the command pane.
  void ShowSettingsWarnings();
  void CloseDocument(wxDocument* document);
  // Holds or releases the drawing of the document's 3D views (see MVGL::MVGLView::HoldDrawing).
  static void HoldDrawing(VelaMVDoc* doc, bool hold);
  // Puts the recent files back as they were (an open that made no model leaves the list untouched).
  void RestoreRecentFiles(const std::vector<CString>& before);
  // With "UseAsComExeServer" on, once the frame is shown: the application registered for the automation
  // messages, the class objects published, the factory of the automation objects installed, the application's
  // own object made, and the session bus attached (a bus that cannot be had is one line in the command pane; the
  // program goes on). Stopping drops the bus name and withdraws the class objects first.
  void StartAutomationServer();
  void StopAutomationServer();
  // Closes the document when it is still open.
  void CloseDocumentIfOpen(VelaMVDoc* doc);
  // The waiting command is cancelled (as Escape) and the modal windows end as cancelled, each noted for the
  // call that waits for the command with the reason ("... was closed as cancelled: <reason>").
  void CancelWorkingCommand(const CString& reason);
  // The actions of RunWhenNoCommandWorks, run once no command runs and nothing works any more (tried again every
  // moment until then, cancelling again what came meanwhile).
  void RunAfterCommand();
  void RunAfterCommandLater();
  // The quit (Quit), once nothing waits any more: a waiting command is cancelled and the quit comes again once its
  // wait has ended; modal windows end as cancelled, the work stops (CancelWork), and a model being opened, a
  // command still running and a document waiting to close are waited for (the quit is tried again a moment later,
  // from the loop that runs then); then the main window closes as the road says. A client's quit with a model
  // changed in the meantime keeps the program running, with the reason in the command pane; so does a window's
  // close whose save question the person cancelled.
  void QuitWhenNothingWaits();
  // The status bar's Cancel while a model is being opened or a command's action works: the read and the meshing
  // stop (the open ends as cancelled), the action ends as cancelled.
  void CancelWork();
  // A VelaException naming every open model with unsaved changes (a model being opened has none); nothing when
  // there is none.
  void RefuseQuitWithChanges() const;
  // The one answer of a program's close and quit to unsaved changes (nobody is asked during a program's call, and
  // nothing is thrown away): a VelaException that begins with the refused text and names each of the documents
  // with changes that are not saved (a model being opened has none), telling the client to save them, or to undo
  // back to the saved state, first; nothing when none of them has any.
  void RefuseWithChanges(const std::vector<VelaMVDoc*>& docs, const CString& refused) const;

 public:
  // The state the program is in for an automation call: the one decision every automation entry's answer
  // follows (RefuseWhileProgramIsHeld; VelaAppContextIF::GetProgramState).
  VelaProgramState GetProgramState() const;
  // True while anything works that a close of the window must wait for: a model being opened, an operation (a
  // command, an edit of the model) or a modal window, a command that waits for input, a document waiting to close.
  bool SomethingWorks() const;
  // True while a command waits for input or a modal window (a command's dialog, a person's box) is open: a
  // document closed then would be closed under it.
  bool CommandWorks() const;
  // See VelaAppContextIF::RunWhenNoCommandWorks: every close of a document or view (a client's, the window's,
  // Close All) goes through it.
  void RunWhenNoCommandWorks(const std::function<void()>& action, const CString& reason);
  // A client left the bus while its call was served: the command it sent is cancelled.
  void OnClientLeft();

 private:
  // A model that is still being opened cannot be closed by automation: an error.
  void RefuseWhileOpening(VelaMVDoc* doc) const;
  // The one decision of a program's close of models (a document's Close, the collection's): every one of them is
  // checked first (being opened, an edit not applied in the properties pane of its model, unsaved changes), and a
  // refusal (a VelaException beginning with the refused text) closes none; else each closes once no command works
  // on it (RunWhenNoCommandWorks).
  void CloseDocumentsForClient(const std::vector<VelaMVDoc*>& docs, const CString& refused);
  // A client's call that would leave edits of the properties pane not applied (of the document's model; null: of
  // any) is refused, naming them: the pane's gate (VelaAppContextIF::SettlePaneEdits) with nobody to answer it.
  void RefusePaneEditsNotApplied(const VelaMVDoc* doc) const;

  std::unique_ptr<VelaAddInMgr> m_velaAddInMgr;
  std::unique_ptr<VelaDbDocumentMgr> m_velaDbDocumentMgr;
  std::unique_ptr<VelaAppContextGui> m_context;
  std::map<int, wxDocTemplate*> m_mapDocTmeplates;  // owned by the document manager
  CString m_pendingOpenPath;
  MeshSampler m_openMeshSampler;
  bool m_reportFirstFrame = false;  // the next file opened arms its 3D view for kFirstFrameLine
  CString m_debugLogPath;
  // The file layer's notes go to the debug log while the application runs; the sink before it comes back at exit.
  std::function<void(const CString&)> m_previousFileNoteSink;
  // The settings store's warnings (a settings file kept aside, a value that could not be stored) go to the command
  // pane as well as to the standard error stream once the frame is shown; the handler before it comes back at exit.
  std::function<void(const CString&)> m_previousSettingsWarningHandler;
  bool m_settingsWarningsToPane = false;
  bool m_servingAutomation = false;
  // What waits for the end of the command that worked (RunWhenNoCommandWorks): closes of documents and views.
  std::vector<std::function<void()>> m_afterCommand;
  std::unique_ptr<wxTimer> m_afterCommandTimer;
  bool m_quitting = false;  // a quit was taken (Quit): nothing more runs
  QuitRoad m_quitRoad = QuitRoad::kWindow;
  unsigned m_quitsAsked = 0;     // how many times Quit was called
  bool m_closingWindow = false;  // the quit's own close of the main window is under way
  static inline bool s_endSessionOnSigterm = false;
  std::vector<VelaMVDoc*> m_opening;     // the models being opened, the innermost last
  std::unique_ptr<wxTimer> m_quitAgain;  // tries an automation client's quit again while a command still runs
};
