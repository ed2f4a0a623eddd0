// The application object.
#include "App/VelaApp.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "App/CChildFrame.h"
#include "App/CommandInputWx.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextGui.h"
#include "App/VelaAppDefinitions.h"
#include "App/VelaAppTexts.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaException.h"
#include "App/VelaLongTask.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaMVViewElevation.h"
#include "App/VelaMVViewGrid2.h"
#include "App/VelaMVViewPlan.h"
#include "App/VelaMVViewSection.h"
#include "App/VelaModelChange.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Clipboard.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/Timer.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/CoSTEPDocument.h"
#include "LibComServer/ComBus.h"
#include "LibComServer/ComModelWrite.h"
#include "LibComServer/ComObject.h"
#include "LibComServer/ComRegistry.h"
#include "LibDlg/BuiltInDialogs.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/ModalWindows.h"
#include "LibMfc/RibbonStatusBar.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibPlatform/Unattended.h"
#include "LibSdai/ReadIssue.h"
#include "LibStepcode/STPHelper.h"

namespace {

VelaApp* g_app = nullptr;

// The clipboard of the windows, for the copy commands.
class WxClipboard : public UTIL::ClipboardIF {
 public:
  bool ClipboardIF_SetText(const CString& text) override {
    wxClipboardLocker open;
    if (!open) return false;
    return wxTheClipboard->SetData(new wxTextDataObject(MFC::ToWx(text)));
  }
};

WxClipboard g_clipboard;

}  // namespace

VelaDocManager::VelaDocManager(MFC::AppContextIF* context) : MFC::MFCDocManager(context) {
  // The framework's new-file and open-file commands are the application's own.
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { RunReportingErrors([] { VelaApp::Get().OnFileNew(); }); }, wxID_NEW);
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { RunReportingErrors([] { VelaApp::Get().OnFileOpenCommand(); }); }, wxID_OPEN);
  // Save and Save As act on the model of the active window, wherever the focus is (the framework's own handlers
  // follow the view that last had the focus, none when the command input has it).
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { RunReportingErrors([] { VelaApp::Get().OnFileSaveCommand(false); }); },
      wxID_SAVE);
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { RunReportingErrors([] { VelaApp::Get().OnFileSaveCommand(true); }); },
      wxID_SAVEAS);
  Bind(
      wxEVT_UPDATE_UI,
      [](wxUpdateUIEvent& event) {
        VelaAppContextIF* context = GetVelaAppContext();
        event.Enable(context && context->GetActiveVelaMVDoc());
      },
      wxID_SAVE, wxID_SAVEAS);
  // A recent file opens as any other file does (the framework's own handler makes only the framework document).
  Bind(
      wxEVT_MENU,
      [](wxCommandEvent& event) {
        RunReportingErrors(
            [&] { VelaApp::Get().OnRecentFileCommand(static_cast<size_t>(event.GetId() - wxID_FILE1)); });
      },
      wxID_FILE1, wxID_FILE9);
}

VelaApp::VelaApp()
    : m_velaAddInMgr(std::make_unique<VelaAddInMgr>()), m_velaDbDocumentMgr(std::make_unique<VelaDbDocumentMgr>()) {
  g_app = this;
}

VelaApp::~VelaApp() {
  if (g_app == this) g_app = nullptr;
}

VelaApp& VelaApp::Get() {
  GE3D_ASSERT_IMPL(g_app, L"g_app", L"");
  return *g_app;
}

MFC::MFCDocManager* VelaApp::CreateDocManager() { return new VelaDocManager(this); }

bool VelaApp::OnInit() {
  if (!MFC::MFCApp::OnInit()) return false;
  // A session's end closes the window as its close does (on the platforms whose toolkit tells it).
  Bind(wxEVT_QUERY_END_SESSION, &VelaApp::OnSessionEnd, this);
  Bind(wxEVT_END_SESSION, &VelaApp::OnSessionEnd, this);
  // Called from the main loop, not in the signal's handler: the quit that cannot be refused.
  if (s_endSessionOnSigterm) {
    SetSignalHandler(SIGTERM, [](int) {
      if (g_app) RunReportingErrors([] { g_app->Quit(QuitRoad::kForced); });
    });
  }
  bool started = false;
  if (!RunReportingErrors([&] { started = StartUp(); })) return false;
  return started;
}

bool VelaApp::StartUp() {
  GLOBAL::Global& global = GLOBAL::GetProcessGlobal();
  global.Initialize({});
  AddVelaAppDefinitions(global);
  m_context = std::make_unique<VelaAppContextGui>(*this);
  UTIL::SetClipboardService(&g_clipboard);
  m_debugLogPath = InitDebugLogPath();
  // What the file layer tidies up on its own (a killed save's temporary files) is written to the debug log.
  m_previousFileNoteSink = PLATFORM::SetFileNoteSink([](const CString& note) {
    try {
      WriteDebugLog(note);
    } catch (...) {
      // A log that cannot be written loses the note, never the save that made it.
    }
  });
  m_velaAddInMgr->LoadAll();

  // Every file opens with the first template, whose view is the 3D view.
  // The templates' string names the document and its file type and gives no filter extension: every file
  // matches the first template.
  auto* template3D =
      new wxDocTemplate(GetDocManager(), MFC::ToWx(VelaAppTexts::TemplateField(1)), "*", "", "",
                        MFC::ToWx(VelaAppTexts::TemplateField(5)), MFC::ToWx(VelaAppTexts::TemplateField(6)),
                        wxCLASSINFO(VelaMVDoc), wxCLASSINFO(VelaMVView3D));
  m_mapDocTmeplates[kTemplate3D] = template3D;
  // Section, plan and elevation views open over a model's document through CreateNewView only.
  m_mapDocTmeplates[kTemplateSection] =
      new wxDocTemplate(GetDocManager(), "Section", "", "", "", "Vela.Document", "Vela.Section", wxCLASSINFO(VelaMVDoc),
                        wxCLASSINFO(VelaMVViewSection), wxTEMPLATE_INVISIBLE);
  m_mapDocTmeplates[kTemplatePlan] =
      new wxDocTemplate(GetDocManager(), "Plan", "", "", "", "Vela.Document", "Vela.Plan", wxCLASSINFO(VelaMVDoc),
                        wxCLASSINFO(VelaMVViewPlan), wxTEMPLATE_INVISIBLE);
  m_mapDocTmeplates[kTemplateElevation] =
      new wxDocTemplate(GetDocManager(), "Elevation", "", "", "", "Vela.Document", "Vela.Elevation",
                        wxCLASSINFO(VelaMVDoc), wxCLASSINFO(VelaMVViewElevation), wxTEMPLATE_INVISIBLE);
  // Table views open over a model's document through AddGrid only: the template is not offered for files.
  m_mapDocTmeplates[kTemplateGrid] =
      new wxDocTemplate(GetDocManager(), "Table", "", "", "", "Vela.Document", "Vela.Table", wxCLASSINFO(VelaMVDoc),
                        wxCLASSINFO(VelaMVViewGrid2), wxTEMPLATE_INVISIBLE);

  auto* frame = new VelaMVMainFrm();
  // The frame's own title until the product's replaces it.
  if (!frame->Create(GetDocManager(), VelaAppTexts::Get(VelaAppTexts::kFrameTitle))) {
    frame->Destroy();
    return false;
  }
  // "Option", "ChangeLangage" and the help command open the dialog library's dialogs.
  frame->SetBuiltInDialogs(&DLG::GetBuiltInDialogs());
  SetTopWindow(frame);
  frame->SetTitle(MFC::ToWx(GetMainFrameTitle()));
  frame->Show(true);

  for (const CString& report : m_velaAddInMgr->TakeLoadReports()) PrintMessage(report);
  ShowSettingsWarnings();
  DeleteDurationLogs();
  // The bar starts as every operation leaves it: "Ready".
  { const UTIL::ProgressOperation start(frame); }
  if (IsUseAsComExeServer()) StartAutomationServer();

  // The files of the command line open once the frame is on the screen, in order; each failure is reported and
  // the next file is opened all the same.
  const CommandLine line = ReadCommandLine(GetCommandLineArgs());
  if (!line.paths.empty() || !line.unknownOptions.empty()) {
    CallAfter([this, line] { OpenCommandLine(line, std::getenv("KESTREL_EXIT_AFTER_FIRST_FRAME") != nullptr); });
  }
  return true;
}

void VelaApp::ShowSettingsWarnings() {
  for (const CString& warning : UTIL::RegHelper::TakeUnhandledWarnings()) PrintMessage(warning);
  m_settingsWarningsToPane = true;
  m_previousSettingsWarningHandler = UTIL::RegHelper::SetWarningHandler([this](const CString& text) {
    std::fprintf(stderr, "%s: %s\n", PLATFORM::WideToUtf8(PLATFORM::GetApplicationName()).c_str(),
                 PLATFORM::WideToUtf8(text.View()).c_str());
    // The pane belongs to the user interface's thread: a warning of another thread waits for it.
    if (wxThread::IsMain()) {
      if (m_settingsWarningsToPane) PrintMessage(text);
    } else {
      CallAfter([this, text] {
        if (m_settingsWarningsToPane) PrintMessage(text);
      });
    }
  });
}

void VelaApp::OpenCommandLine(const CommandLine& line, bool exitAfterFirstFrame) {
  for (const CString& option : line.unknownOptions) {
    PrintMessage(L"The option \"" + option +
                 L"\" is not known and is left out. A model whose name starts with \"-\" is opened when it is named "
                 L"after \"--\".");
  }
  for (std::size_t i = 0; i < line.paths.size(); ++i) {
    m_reportFirstFrame = exitAfterFirstFrame && i + 1 == line.paths.size();
    RunReportingErrorsOfFile(line.paths[i], [&] { OnFileOpen(line.paths[i]); });
  }
  if (m_reportFirstFrame) ExitAfterFirstFrame();
  m_reportFirstFrame = false;
}

void VelaApp::ExitAfterFirstFrame() {
  m_reportFirstFrame = false;
  VelaMVView3D* view = nullptr;
  if (VelaMVDoc* doc = m_context ? m_context->GetActiveVelaMVDoc() : nullptr) {
    for (wxView* candidate : doc->GetViewsVector()) {
      if (!view) view = dynamic_cast<VelaMVView3D*>(candidate);
    }
  }
  wxWindow* canvas = view ? view->GetCanvas() : nullptr;
  if (!canvas) {
    std::puts("no model was opened");
    if (VelaMVMainFrm* frame = GetMainFrame()) frame->Close(true);
    return;
  }
  ReportFirstFrame(canvas);
  canvas->Refresh();
}

void VelaApp::ReportFirstFrame(wxWindow* canvas) {
  // The handler bound last runs first: it hands the event to the view's own paint handler, which draws the frame,
  // and prints the line as soon as that returns (paints still pending do not count).
  struct State {
    bool drawing = false;
    bool reported = false;
  };
  auto state = std::make_shared<State>();
  canvas->Bind(wxEVT_PAINT, [this, canvas, state](wxPaintEvent& event) {
    if (state->drawing || state->reported) {
      event.Skip();
      return;
    }
    state->drawing = true;
    canvas->ProcessWindowEventLocally(event);
    state->drawing = false;
    state->reported = true;
    std::puts(kFirstFrameLine);
    std::fflush(stdout);
    CallAfter([this] {
      if (VelaMVMainFrm* frame = GetMainFrame()) frame->Close(true);
    });
  });
}

void VelaApp::StartAutomationServer() {
  LibComServer::SetComApplication(this);
  LibComServer::InstallComClassMakers();
  LibComServer::CoEXEInitialize();
  LibComServer::SetComObjectFactory(&LibComServer::MakeComObject);
  LibComServer::SetComTwinFactory(&LibComServer::MakeComTwin);
  LibComServer::SetComModelWriter(&WriteModelForAutomation);
  LibComServer::SetComModelDeleter(&DeleteInstanceForAutomation);
  m_servingAutomation = true;
  ComCreate(static_cast<LibComServer::ComRheaApplication*>(this));
  // Every call from the bus starts as a command does: with the cancel flag cleared.
  LibComServer::SetComBusCallHook([] {
    if (auto* app = dynamic_cast<VelaApp*>(wxTheApp)) {
      // Only a call that finds the program idle: the Cancel of work that runs (the person's, or the quit's) holds
      // whatever calls come meanwhile, which are refused.
      if (VelaMVMainFrm* frame = app->GetMainFrame();
          frame && app->GetProgramState().kind == VelaProgramState::kIdle && !app->SomethingWorks())
        frame->ClearCancelFlag();
    }
  });
  // A client that leaves while its command waits: the command is cancelled.
  LibComServer::SetComBusCallerLeftHook([] {
    if (auto* app = dynamic_cast<VelaApp*>(wxTheApp)) app->OnClientLeft();
  });
  CString message;
  if (!LibComServer::AttachComBus(message)) PrintMessage(message);
}

void VelaApp::StopAutomationServer() {
  if (!m_servingAutomation) return;
  m_servingAutomation = false;
  LibComServer::DetachComBus();
  LibComServer::SetComBusCallHook(nullptr);
  LibComServer::SetComBusCallerLeftHook(nullptr);
  LibComServer::CoEXEUninitialize();
}

int VelaApp::OnExit() {
  // Everything the exit stores (recent files, the add-ins' and the process's system variables) is written in one
  // go (the batch began when the main window went, or begins here); main ends it once the global objects are gone.
  UTIL::RegHelper::BeginExitBatch();
  // Automation clients are let go first: the bus name is dropped and the class objects withdrawn.
  StopAutomationServer();
  // The framework's documents close first, then the application's documents go, and only then the add-ins
  // whose code made their databases.
  m_quitAgain.reset();
  RunReportingErrors([&] {
    if (MFC::MFCDocManager* manager = GetDocManager()) manager->CloseDocuments(true);
  });
  if (m_velaDbDocumentMgr) m_velaDbDocumentMgr->DeleteDocumentsAll();
  m_velaAddInMgr.reset();
  m_velaDbDocumentMgr.reset();
  ComRelease();
  if (LibComServer::GetComObjectFactory() == &LibComServer::MakeComObject) LibComServer::SetComObjectFactory(nullptr);
  if (LibComServer::GetComTwinFactory() == &LibComServer::MakeComTwin) LibComServer::SetComTwinFactory(nullptr);
  if (LibComServer::GetComModelWriter() == &WriteModelForAutomation) LibComServer::SetComModelWriter(nullptr);
  if (LibComServer::GetComModelDeleter() == &DeleteInstanceForAutomation) LibComServer::SetComModelDeleter(nullptr);
  if (LibComServer::GetComApplication() == this) LibComServer::SetComApplication(nullptr);
  const int code = MFC::MFCApp::OnExit();
  PLATFORM::SetFileNoteSink(std::move(m_previousFileNoteSink));
  if (m_settingsWarningsToPane) {
    m_settingsWarningsToPane = false;
    UTIL::RegHelper::SetWarningHandler(std::move(m_previousSettingsWarningHandler));
  }
  if (UTIL::GetClipboardService() == &g_clipboard) UTIL::SetClipboardService(nullptr);
  m_context.reset();
  return code;
}

void VelaApp::ExitMainLoop() {
  VelaMVMainFrm* frame = GetMainFrame();
  if (frame && frame->GetCommandInput().TakeExitRequest()) return;
  MFC::MFCApp::ExitMainLoop();
}

COMMAND::CommandMgr* VelaApp::AppContextIF_GetCommandMgr() {
  VelaMVMainFrm* frame = GetMainFrame();
  return frame ? frame->GetCommandMgr() : nullptr;
}

VelaApp::CommandLine VelaApp::ReadCommandLine(const std::vector<CString>& args) {
  CommandLine line;
  bool optionsEnded = false;
  for (const CString& arg : args) {
    if (arg.IsEmpty()) continue;
    if (!optionsEnded && arg == L"--") {
      optionsEnded = true;
      continue;
    }
    const CString path = PLATFORM::AbsolutePath(arg);
    // A file whose name starts with "-" is a model all the same: the program has no option that could be one.
    if (!optionsEnded && arg[0] == L'-' && !UTIL::FileHelper::IsFileExist(path)) {
      line.unknownOptions.push_back(arg);
      continue;
    }
    line.paths.push_back(path);
  }
  return line;
}

CString VelaApp::GetMainFrameTitle() {
  CString title;
  title.Format(L" %s %s", GetProductName().GetString(), GetProductVersion().GetString());
  CString tail;
  tail.Format(L" %s", L"");
  return title + tail;
}

wxDocTemplate* VelaApp::FindDoctemplate(int key) const {
  const auto itr = m_mapDocTmeplates.find(key);
  GE3D_ASSERT_IMPL(itr != m_mapDocTmeplates.end(), L"itr != m_mapDocTmeplates.end()", L"");
  return itr->second;
}

VelaMVMainFrm* VelaApp::GetMainFrame() const { return dynamic_cast<VelaMVMainFrm*>(GetTopWindow()); }

const std::vector<CString>& VelaApp::GetPrintedLines() const {
  static const std::vector<CString> kNone;
  return m_context ? m_context->GetPrintedLines() : kNone;
}

void VelaApp::DeleteDurationLogs() {
  // Only the application's own logs are deleted: a value that names a file outside the state folder is left
  // alone with a warning.
  const CString folder = PLATFORM::AbsolutePath(PLATFORM::GetApplicationStateFolder());
  for (const wchar_t* name : {L"DebugIfcDurationTimeLogFileName", L"Debug3DViewDurationTimeLogFileName"}) {
    RunReportingErrors([&] {
      const CString value = GLOBAL::SysValHelper::GetStr(name);
      if (value.IsEmpty()) return;
      const CString path = PLATFORM::AbsolutePath(value);
      const std::filesystem::path native(PLATFORM::ToNativePath(path));
      if (PLATFORM::FromNativePath(native.parent_path().string()) != folder) {
        PrintMessage(L"The log " + path + L" (" + name + L") is not in " + folder + L"; it is not deleted.");
        return;
      }
      std::error_code error;
      if (!std::filesystem::is_regular_file(native, error)) return;
      std::filesystem::remove(native, error);
      if (error) PrintMessage(L"The log " + path + L" could not be deleted: " + CString(error.message()));
    });
  }
}

void VelaApp::CloseDocument(wxDocument* document) {
  // The caller asked first: the document goes with what it holds (an edit of the properties pane not applied too).
  document->Modify(false);
  GetDocManager()->CloseDocument(document, true);
}

VelaMVDoc* VelaApp::OnFileOpen(const CString& pathIn) {
  UTIL::Timer stopwatch(false);
  const CString path = PLATFORM::AbsolutePath(pathIn);
  WriteDebugLog(L"VelaApp::OnFileOpen()Start[" + path + L"]");
  // The program is ending (the next file of the command line after a close of the window, say): nothing opens.
  if (m_quitting) return nullptr;
  if (VelaMVMainFrm* frame = GetMainFrame()) frame->ClearCancelOfNewOperation();
  // However the open ends (opened, refused, failed, cancelled), the status bar is "Ready" afterwards.
  const UTIL::ProgressOperation operation(GetMainFrame());
  MFC::MFCDocManager* manager = GetDocManager();
  if (!manager) return nullptr;

  // A file already open: its window comes forward, and nothing is read again.
  if (auto* open = dynamic_cast<VelaMVDoc*>(manager->FindDocumentByPath(MFC::ToWx(path)))) {
    open->Activate();
    return open;
  }
  if (!UTIL::FileHelper::IsFileExist(path)) {
    CString text;
    text.Format(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_ERR_NOT_FILE").GetString(), path.GetString());
    ReportErrorsOfFile(path, {text});
    return nullptr;
  }

  // A file no add-in opens is refused before any window is made for it.
  if (!m_velaDbDocumentMgr->FindAddInFor(path)) return nullptr;
  // Opening the framework document puts the file on the recent files: when the model does not open, the list is
  // as it was before (an entry the failed file pushed out comes back).
  const std::vector<CString> recent = AppContextIF_GetRecentFiles();
  auto* velaMvDoc = dynamic_cast<VelaMVDoc*>(manager->CreateDocument(MFC::ToWx(path), wxDOC_SILENT));
  if (!velaMvDoc) {
    RestoreRecentFiles(recent);
    return nullptr;
  }
  // While it is read and drawn the events go on (automation calls included): the model cannot be closed meanwhile.
  m_opening.push_back(velaMvDoc);
  struct OpeningEnds {
    std::vector<VelaMVDoc*>& opening;
    ~OpeningEnds() { opening.pop_back(); }
  } openingEnds{m_opening};
  // The model's 3D views start drawing once it is read: their OpenGL start then runs while the mesher works.
  HoldDrawing(velaMvDoc, true);
  // Reading a model is no change of it: nothing the read makes is recorded, so the model is never marked meanwhile.
  std::optional<UTIL::DocUndoMgr::DisableScope> noUndoWhileRead(std::in_place, *velaMvDoc->GetUndoMgr());
  VelaDbDocument* velaDocument = m_velaDbDocumentMgr->CreateNewDocument(velaMvDoc, path);
  noUndoWhileRead.reset();
  velaMvDoc->m_velaDocument = velaDocument;
  if (!velaDocument) {
    // The reports stay in the command pane; the window of the model that could not be made goes at once.
    CloseDocument(velaMvDoc);
    RestoreRecentFiles(recent);
    return nullptr;
  }
  HoldDrawing(velaMvDoc, false);

  // Whether the user cancelled the drawing of the model: it is said after the line that the file was opened.
  bool drawn = true;
  if (auto* database = dynamic_cast<VelaDbDatabaseIfc*>(velaDocument->FindDatabase())) {
    // Building the first meshes is no step to undo. A display build that fails is reported and the model stays
    // open as read, unmodified.
    UTIL::DocUndoMgr::DisableScope noUndo(*velaMvDoc->GetUndoMgr());
    RunReportingErrorsOfFile(path, [&] {
      if (!m_openMeshSampler) {
        drawn = database->CreateVisualData({});
      } else if (database->m_stp) {
        const std::vector<STPIF::Instance*> sample = m_openMeshSampler(*database->m_stp);
        if (!sample.empty()) drawn = database->CreateVisualData(sample);
      }
    });
  }
  for (wxView* view : velaMvDoc->GetViewsVector()) {
    auto* view3D = dynamic_cast<VelaMVView3D*>(view);
    if (!view3D) continue;
    // The frame that shows the model is the view's next one: it may come in a wait of the steps below.
    if (m_reportFirstFrame && view3D->GetCanvas()) {
      m_reportFirstFrame = false;
      ReportFirstFrame(view3D->GetCanvas());
    }
    view3D->ShowWholeModel();
  }

  // A model just opened is as its file has it: nothing to undo, nothing to save.
  velaMvDoc->GetUndoMgr()->Clear();
  velaMvDoc->SetModifiedFlag(FALSE);

  CString opened;
  opened.Format(GetVelaMsg(L"MSG_FILE_OPENED").GetString(), path.GetString());
  PrintMessage(opened);
  // A model read with problems holds what could be read: the user is told how many there were (each is in the
  // report above, the file's own first).
  if (auto* database = dynamic_cast<VelaDbDatabaseIfc*>(velaDocument->FindDatabase()); database && database->m_stp) {
    if (const size_t problems = database->m_stp->GetReadIssues().Count(); problems > 0) {
      CString told;
      told.Format(GetVelaMsg(problems == 1 ? L"MSG_FILE_READ_PROBLEM" : L"MSG_FILE_READ_PROBLEMS").GetString(),
                  static_cast<int>(problems));
      PrintMessage(told);
    }
  }
  CString elapsed;
  elapsed.Format(GetVelaMsg(L"MSG_ELAPSE_TIME").GetString(), static_cast<int>(stopwatch.GetElapsed()));
  PrintMessage(elapsed);
  if (!drawn) PrintMessage(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_CANCELED"));
  return velaMvDoc;
}

namespace {

LibComServer::ComObjectA* ObjectOf(VelaMVDoc* doc) {
  return doc ? static_cast<LibComServer::ComRheaDocument*>(doc)->ComGetObject() : nullptr;
}

}  // namespace

std::vector<LibComServer::ComObjectA*> VelaApp::ComGetComDocs() {
  VELA_ASSERT_AUTOMATION();
  std::vector<LibComServer::ComObjectA*> objects;
  // A document whose close was granted has left the collection, though its window may wait for a command.
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    if (!doc->IsCloseGranted()) objects.push_back(ObjectOf(doc));
  }
  return objects;
}

LibComServer::ComObjectA* VelaApp::ComGetActiveDocument() {
  VELA_ASSERT_AUTOMATION();
  VelaAppContextIF* context = GetVelaAppContext();
  VelaMVDoc* active = context ? context->GetActiveVelaMVDoc() : nullptr;
  return active && !active->IsCloseGranted() ? ObjectOf(active) : nullptr;
}

LibComServer::ComObjectA* VelaApp::ComOpenDocument(const CString& path) {
  VELA_ASSERT_AUTOMATION();
  RefuseWhileProgramIsHeld(L"The file \"" + PLATFORM::AbsolutePath(path) + L"\" is not opened");
  std::error_code error;
  if (std::filesystem::is_directory(PLATFORM::ToNativePath(path), error))
    throw VelaException(
        (L"The file \"" + PLATFORM::AbsolutePath(path) + L"\" could not be opened: it is a folder.").GetString());
  // The document that holds the file (one already open for it included); a failed open is the caller's error,
  // with the reasons reported meanwhile (noted for the caller, PLATFORM::UnattendedCall).
  VelaMVDoc* doc = OnFileOpen(path);
  if (!doc)
    throw VelaException((L"The file \"" + PLATFORM::AbsolutePath(path) + L"\" could not be opened.").GetString());
  return ObjectOf(doc);
}

LibComServer::ComObjectA* VelaApp::ComNewDocument() {
  VELA_ASSERT_AUTOMATION();
  RefuseWhileProgramIsHeld(L"No new model is made");
  VelaMVDoc* doc = OnFileNew();
  if (!doc) throw VelaException(L"No new model could be made from the template file of \"TemplateFileNameForIFC\".");
  return ObjectOf(doc);
}

bool VelaApp::ComCloseDocument(LibComServer::ComObjectA* document) {
  VELA_ASSERT_AUTOMATION();
  if (!document) return false;
  const std::vector<VelaMVDoc*> docs = GetVelaMVDocs();
  const auto found = std::find_if(docs.begin(), docs.end(), [&](VelaMVDoc* doc) { return ObjectOf(doc) == document; });
  if (found == docs.end()) return false;
  // Never under a person's window or command: the model stays with what they see and answer.
  RefuseWhileProgramIsHeld(L"The model \"" + (*found)->GetPathName() + L"\" is not closed", VelaHeldCall::kEnd);
  CloseDocumentsForClient({*found}, L"The model is not closed");
  return true;
}

void VelaApp::ComCloseDocuments() {
  VELA_ASSERT_AUTOMATION();
  // The collection's documents: those whose close was granted have left it already.
  std::vector<VelaMVDoc*> docs;
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    if (!doc->IsCloseGranted()) docs.push_back(doc);
  }
  // Never under a person's window or command, named by the first model as a close of that model would be.
  if (!docs.empty())
    RefuseWhileProgramIsHeld(L"The model \"" + docs.front()->GetPathName() + L"\" is not closed", VelaHeldCall::kEnd);
  CloseDocumentsForClient(docs, L"The model is not closed");
}

void VelaApp::CloseDocumentsForClient(const std::vector<VelaMVDoc*>& docs, const CString& refused) {
  // Every document is checked before any closes: all of them close, or the call is refused and none does.
  for (VelaMVDoc* doc : docs) RefuseWhileOpening(doc);
  // An edit not applied in the properties pane of one of their models; another model's edit stays in the pane.
  for (VelaMVDoc* doc : docs) RefusePaneEditsNotApplied(doc);
  // Nothing is thrown away unasked: a model with changes stays open, as the quit refuses then.
  RefuseWithChanges(docs, refused);
  for (VelaMVDoc* doc : docs) {
    // The command that works on the document, and its dialog, are cancelled first: the document closes once the
    // command has ended, so that the command never reaches a closed document. From now on the document is closed
    // for programs: its objects refuse every call, it has left the collection, and it is never saved.
    doc->MarkCloseGranted();
    RunWhenNoCommandWorks([this, doc] { CloseDocumentIfOpen(doc); }, L"its model is being closed.");
  }
}

void VelaApp::RefuseWhileOpening(VelaMVDoc* doc) const {
  if (std::find(m_opening.begin(), m_opening.end(), doc) == m_opening.end()) return;
  throw VelaException(
      (L"The model \"" + doc->GetPathName() + L"\" is still being opened: it cannot be closed yet.").GetString());
}

void VelaApp::RefusePaneEditsNotApplied(const VelaMVDoc* doc) const {
  if (m_context) ::RefusePaneEditsNotApplied(doc);
}

void VelaApp::CloseDocumentIfOpen(VelaMVDoc* doc) {
  // Only a document still open: it may have gone meanwhile.
  const std::vector<VelaMVDoc*> docs = GetVelaMVDocs();
  if (std::find(docs.begin(), docs.end(), doc) != docs.end()) CloseDocument(doc);
}

VelaProgramState VelaApp::GetProgramState() const {
  if (m_quitting) return {VelaProgramState::kQuitting, {}};
  if (!m_opening.empty()) return {VelaProgramState::kOpening, m_opening.back()->GetPathName()};
  const std::vector<CString> modal = MFC::ModalWindowTitles();
  if (m_context && m_context->IsCommandRunning()) {
    // A long task works (in its command's dialog or not): nobody is asked anything until it ends.
    if (VelaLongTask::IsLongTaskRunning())
      return {VelaProgramState::kCommandWorking, m_context->GetRunningCommandName()};
    return {modal.empty() ? VelaProgramState::kCommandWaiting : VelaProgramState::kCommandDialog,
            m_context->GetRunningCommandName()};
  }
  if (!modal.empty()) return {VelaProgramState::kModalWindow, modal.back()};
  if (!m_afterCommand.empty()) return {VelaProgramState::kClosing, {}};
  return {};
}

bool VelaApp::CommandWorks() const {
  VelaMVMainFrm* frame = GetMainFrame();
  return (frame && frame->GetCommandInput().IsWaiting()) || !MFC::ModalWindowTitles().empty();
}

void VelaApp::RunWhenNoCommandWorks(const std::function<void()>& action, const CString& reason) {
  if (!CommandWorks()) {
    action();
    return;
  }
  m_afterCommand.push_back(action);
  // Cancelled from the loop that waits, so that the reason reaches the call that waits there.
  CallAfter([this, reason] { RunReportingErrors([&] { CancelWorkingCommand(reason); }); });
  RunAfterCommandLater();
}

void VelaApp::CancelWorkingCommand(const CString& reason) {
  VelaMVMainFrm* frame = GetMainFrame();
  // The wait ends as Escape ends it; its command's call answers the cancel.
  if (frame) frame->GetCommandInput().TakeRequest([] {});
  for (const CString& title : MFC::EndModalWindows())
    PLATFORM::NoteForCaller(L"The dialog \"" + title + L"\" was closed as cancelled: " + reason);
}

void VelaApp::RunAfterCommandLater() {
  if (!m_afterCommandTimer) {
    m_afterCommandTimer = std::make_unique<wxTimer>();
    m_afterCommandTimer->Bind(wxEVT_TIMER,
                              [this](wxTimerEvent&) { RunReportingErrors([this] { RunAfterCommand(); }); });
  }
  if (!m_afterCommandTimer->IsRunning()) m_afterCommandTimer->StartOnce(20);
}

void VelaApp::RunAfterCommand() {
  if (m_afterCommand.empty()) return;
  // Still working (the command unwinds, or a window came meanwhile): cancelled again and tried a moment later.
  if ((m_context && m_context->IsCommandRunning()) || CommandWorks()) {
    if (CommandWorks()) CancelWorkingCommand(L"its model is being closed.");
    RunAfterCommandLater();
    return;
  }
  for (const std::function<void()>& action : std::exchange(m_afterCommand, {})) RunReportingErrors(action);
}

void VelaApp::OnClientLeft() {
  // The command a client sent waits for nobody once the client has gone.
  if (m_context && m_context->IsCommandRunning()) CancelWorkingCommand(L"the client that sent the command left.");
}

bool VelaApp::ComCloseView(LibComServer::ComObjectA* view) {
  VELA_ASSERT_AUTOMATION();
  if (!view) return false;
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    for (wxView* candidate : doc->GetViewsVector()) {
      auto* comView = dynamic_cast<LibComServer::ComRheaView*>(candidate);
      if (!comView || comView->ComGetComView() != view) continue;
      // A person's window may show this view (its print) or its model.
      RefuseWhileProgramIsHeld(L"The view is not closed", VelaHeldCall::kEnd);
      RefuseWhileOpening(doc);
      // The model's 3D view, or its last view, takes the model with it: a close of the model.
      if (dynamic_cast<VelaMVView3D*>(candidate) || doc->GetViewsVector().size() == 1) {
        RefuseWithChanges({doc}, L"The view is not closed");
        doc->MarkCloseGranted();
      }
      wxWeakRef<wxWindow> frame = candidate->GetFrame();
      RunWhenNoCommandWorks(
          [frame] {
            if (frame && !frame->IsBeingDeleted()) frame->Close();
          },
          L"its model's view is being closed.");
      return true;
    }
  }
  return false;
}

void VelaApp::ComQuit() {
  VELA_ASSERT_AUTOMATION();
  // A person asked something answers first: the quit would end their window (a print, a file dialog) under them.
  RefuseWhileProgramIsHeld(L"The program does not quit", VelaHeldCall::kQuit);
  RefusePaneEditsNotApplied(nullptr);
  RefuseQuitWithChanges();
  Quit(QuitRoad::kClient);
}

void VelaApp::Quit(QuitRoad road) {
  const bool pending = m_quitting;
  m_quitRoad = pending ? std::max(m_quitRoad, road) : road;
  ++m_quitsAsked;
  // From here every call that would run or change something is refused: the program is ending.
  m_quitting = true;
  // A model being opened stops at once (its read and its meshing threads honour the Cancel as they report
  // progress), not only once the loop that runs the quit comes round; so does a command's action (a deletion's
  // count).
  CancelWork();
  // The quit runs from the loop that comes round next, never inside the handler of the event that asked for it
  // (which may run in an open's or a command's nested loop): once pending, it keeps coming round by itself.
  if (!pending) CallAfter([this] { RunReportingErrors([this] { QuitWhenNothingWaits(); }); });
}

bool VelaApp::TakeWindowClose(bool canVeto) {
  // The quit's own close; or a close while nothing works and no quit is pending: the road's last step at once.
  if (m_closingWindow || (!m_quitting && !SomethingWorks())) return false;
  Quit(canVeto ? QuitRoad::kWindow : QuitRoad::kForced);
  return true;
}

bool VelaApp::TakeCloseUnderModalWindow() {
  if (!m_quitting && !VelaLongTask::IsLongTaskRunning()) return false;
  Quit(QuitRoad::kWindow);
  return true;
}

bool VelaApp::SomethingWorks() const {
  VelaMVMainFrm* frame = GetMainFrame();
  return !m_opening.empty() || !m_afterCommand.empty() || !MFC::ModalWindowTitles().empty() ||
         (m_context && m_context->IsCommandRunning()) ||
         (frame && (frame->GetOperationDepth() > 0 || frame->GetCommandInput().IsWaiting()));
}

void VelaApp::OnSessionEnd(wxCloseEvent& event) {
  const bool canVeto = event.CanVeto();
  // The session waits for the program's own end: its models are closed as the window's close closes them.
  if (canVeto) event.Veto();
  RunReportingErrors([&] { Quit(canVeto ? QuitRoad::kWindow : QuitRoad::kForced); });
}

void VelaApp::CancelWork() {
  VelaMVMainFrm* frame = GetMainFrame();
  if (SomethingWorks() && frame && frame->GetRibbonStatusBar()) frame->GetRibbonStatusBar()->SetCancel();
}

void VelaApp::RefuseQuitWithChanges() const { RefuseWithChanges(GetVelaMVDocs(), L"The program does not quit"); }

void VelaApp::RefuseWithChanges(const std::vector<VelaMVDoc*>& docs, const CString& refused) const {
  CString names;
  int count = 0;
  for (VelaMVDoc* doc : docs) {
    // A model being read holds no change of anybody's: its open stops with the quit.
    if (!doc->IsModified() || std::find(m_opening.begin(), m_opening.end(), doc) != m_opening.end()) continue;
    if (count++ > 0) names += L", ";
    // A new model by its title, without the mark of its changes.
    CString name = doc->IsUntitled() || doc->GetPathName().IsEmpty() ? doc->GetTitleText() : doc->GetPathName();
    if (name.GetLength() > 2 && name.Right(2) == L" *") name = name.Left(name.GetLength() - 2);
    names += L"\"" + name + L"\"";
  }
  if (count == 0) return;
  throw VelaException((refused + L": " + CString(count == 1 ? L"the model " : L"the models ") + names +
                       (count == 1 ? L" has" : L" have") + L" changes that are not saved. Save " +
                       (count == 1 ? L"it" : L"them") + L", or undo back to the saved state, first.")
                          .GetString());
}

void VelaApp::QuitWhenNothingWaits() {
  VelaMVMainFrm* frame = GetMainFrame();
  // The wait ends as Escape ends it; the request comes again once the command has been cancelled.
  if (frame && frame->GetCommandInput().TakeRequest([this] { QuitWhenNothingWaits(); })) return;
  // Every modal window (a command's dialog, a person's message box or file dialog) ends as cancelled; the work
  // stops as its Cancel stops it. Each of them, a model being opened (its threads and the loop that pumps for it),
  // a command still running (it holds the documents and the frame) and a document waiting to close are waited
  // for: the quit is tried again a moment later, from the loop that runs then, so that nothing that a loop of
  // theirs still uses goes while it runs.
  const std::vector<CString> ended = MFC::EndModalWindows();
  for (const CString& title : ended)
    PLATFORM::NoteForCaller(L"The dialog \"" + title + L"\" was closed as cancelled: the program is ending.");
  CancelWork();
  if (!ended.empty() || SomethingWorks()) {
    if (!m_quitAgain) {
      m_quitAgain = std::make_unique<wxTimer>();
      m_quitAgain->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunReportingErrors([this] { QuitWhenNothingWaits(); }); });
    }
    m_quitAgain->StartOnce(20);
    return;
  }
  if (!frame) {
    ExitMainLoop();
    return;
  }
  const QuitRoad road = m_quitRoad;
  if (road == QuitRoad::kClient) {
    // No question may wait for a person: a model changed since the call stays, and the pane says why.
    try {
      RefuseQuitWithChanges();
    } catch (const VelaException& e) {
      m_quitting = false;
      PrintMessage(e.m_msg);
      return;
    }
  }
  // The window's own close asks about unsaved changes as it always has: while it asks, the program is in the
  // state of its question, not ending.
  if (road == QuitRoad::kWindow) m_quitting = false;
  const unsigned asked = m_quitsAsked;
  // The framework's close: the frame goes with its windows while the documents' manager is still there (leaving
  // the main loop alone left the frame to be destroyed after it).
  struct Closing {
    bool& flag;
    ~Closing() { flag = false; }
  };
  m_closingWindow = true;
  const Closing closing{m_closingWindow};
  const bool closed = frame->Close(road != QuitRoad::kWindow);
  // Cancelled (the person kept the models): the program goes on, unless another quit was asked meanwhile.
  if (closed || m_quitsAsked == asked) m_quitting = closed;
}

void VelaApp::ComPrintMesage(const CString& message) {
  VELA_ASSERT_AUTOMATION();
  if (!message.IsEmpty()) PrintMessage(message);
}

void VelaApp::HoldDrawing(VelaMVDoc* doc, bool hold) {
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* glView = dynamic_cast<MVGL::MVGLView*>(view)) glView->HoldDrawing(hold);
  }
}

VelaMVDoc* VelaApp::OnFileNew() {
  const CString variable = L"TemplateFileNameForIFC";
  CString name = GLOBAL::SysValHelper::GetStr(variable);
  if (!UTIL::FileHelper::IsFileExist(name)) {
    const CString beside = UTIL::FileHelper::GetModuleFolder() + name;
    if (!UTIL::FileHelper::IsFileExist(beside)) {
      CString text;
      text.Format(GetVelaMsg(L"MSG_TEMPLATE_FILE_NOT_EXIST").GetString(), beside.GetString(), variable.GetString());
      ShowStatusText(text);
      VelaMessageBox(text, MB_OK);
      return nullptr;
    }
    name = beside;
  }
  // The template is no file the user opened: the open leaves the recent files as they were.
  const std::vector<CString> recent = AppContextIF_GetRecentFiles();
  VelaMVDoc* doc = OnFileOpen(name);
  RestoreRecentFiles(recent);
  if (!doc) return nullptr;
  // The new model has no file of its own: it is never offered for reopening.
  doc->SetPathName(VelaMVDoc::kUntitledPath);
  doc->SetTitle(VelaMVDoc::kUntitledPath);
  for (wxView* view : doc->GetViewsVector()) {
    if (auto* frame = dynamic_cast<CChildFrame*>(view->GetFrame())) frame->UpdateTitle();
  }
  doc->GetUndoMgr()->Clear();
  doc->SetModifiedFlag(FALSE);
  return doc;
}

void VelaApp::RestoreRecentFiles(const std::vector<CString>& before) {
  if (AppContextIF_GetRecentFiles() == before) return;
  MFC::MFCDocManager* manager = GetDocManager();
  wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
  if (!history) return;
  while (history->GetCount() > 0) history->RemoveFileFromHistory(0);
  // The newest is added last: it ends on top.
  for (auto it = before.rbegin(); it != before.rend(); ++it) history->AddFileToHistory(MFC::ToWx(*it));
}

void VelaApp::OnRecentFileCommand(size_t index) {
  MFC::MFCDocManager* manager = GetDocManager();
  wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
  if (!history || index >= history->GetCount()) return;
  const CString path = MFC::FromWx(history->GetHistoryFile(index));
  if (VelaMVDoc* doc = OnFileOpen(path)) {
    doc->GetUndoMgr()->Clear();
    doc->SetModifiedFlag(FALSE);
    return;
  }
  // A file that is gone leaves the list (the open has said so); one that could not be read stays where it was.
  if (!UTIL::FileHelper::IsFileExist(path)) {
    for (size_t i = history->GetCount(); i-- > 0;) {
      if (MFC::FromWx(history->GetHistoryFile(i)) == path) history->RemoveFileFromHistory(i);
    }
  }
}

void VelaApp::OnFileSaveCommand(bool saveAs) {
  VelaMVDoc* doc = m_context ? m_context->GetActiveVelaMVDoc() : nullptr;
  if (!doc) {
    PrintMessage(L"There is no model to save: open one first.");
    return;
  }
  if (saveAs)
    doc->SaveAs();
  else
    doc->Save();
}

void VelaApp::OnFileOpenCommand() {
  CString path = m_pendingOpenPath;
  if (path.IsEmpty()) {
    if (!ShowDlgFileOpenSave(path)) return;
  } else {
    OnFileOpen(path);
    return;
  }
  if (VelaMVDoc* doc = OnFileOpen(path)) {
    doc->GetUndoMgr()->Clear();
    doc->SetModifiedFlag(FALSE);
  }
}
