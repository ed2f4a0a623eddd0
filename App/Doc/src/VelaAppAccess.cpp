// The command pane, error reports, the status text, texts by name, documents, commands by name, the debug log and
// the self-test data, through the installed context.
#include "App/VelaAppAccess.h"

#include <filesystem>
#include <system_error>

#include "App/VelaAppContextIF.h"
#include "App/VelaAppKey.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaDlgFile.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibDlg/DlgLog.h"
#include "LibGL/MeshA.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibGlobal/SysValBool.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/LogFile.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "LibPlatform/Unattended.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/UnitTestConfig.h"

namespace {

const GLOBAL::Global& CurrentGlobal() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global);
  return *global;
}

}  // namespace

void PrintMessage(const CString& text) {
  if (text.IsEmpty()) return;
  if (VelaAppContextIF* context = GetVelaAppContext()) context->PrintToCommandPane(text);
}

void PrintMessages(const std::vector<CString>& texts) {
  CString joined;
  for (const CString& text : texts) joined.AppendFormat(L"%s\r\n", text.GetString());
  PrintMessage(joined);
}

namespace {

// The lines of an error report: printed, and shown in the log dialog while "DispErrorDlg" is on (in one message
// box of the prompt service when there is no user interface to show the dialog in).
void ShowErrorLines(const std::vector<CString>& lines) {
  PrintMessages(lines);
  // A program's call learns the reasons with its failure; no dialog waits for a person meanwhile.
  if (PLATFORM::IsUnattended()) {
    for (const CString& line : lines) PLATFORM::NoteForCaller(line);
    return;
  }
  if (!GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"DispErrorDlg")->GetValue()) return;
  if (DLG::CanRunModal()) {
    DLG::DlgLog log(lines);
    log.DoModal();
  } else {
    VelaMessageBox(DLG::JoinLogLines(lines), MB_OK | MB_ICONERROR);
  }
}

}  // namespace

void ReportErrors(std::vector<CString> texts) {
  if (VelaDbDocument* document = GetCurrentVelaDbDocument()) {
    if (VelaDbDatabaseA* database = document->FindDatabase()) texts.insert(texts.begin(), database->GetFileName());
  }
  ShowErrorLines(texts);
}

void ReportErrorsOfFile(const CString& path, const std::vector<CString>& texts) {
  std::vector<CString> lines{path};
  lines.insert(lines.end(), texts.begin(), texts.end());
  ShowErrorLines(lines);
}

void ReportError(const CString& text) { ReportErrors({text}); }

CString GetReadyText() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  return global && global->m_pMsgDef ? GetVelaMsg(L"MSG_READY") : CString(L"Ready");
}

void ShowStatusText(const CString& text) {
  VelaAppContextIF* context = GetVelaAppContext();
  if (UTIL::ProgressBarIF1* progress = context ? context->GetProgressBar() : nullptr) {
    progress->ProgressBarIF1_SetMessage(text);
  }
}

bool IsUseAsComExeServer() {
  return GLOBAL::Global::Current() && GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseAsComExeServer")->GetValue();
}

void SetStatusMessage(const CString& messageName) { ShowStatusText(GetVelaMsg(messageName)); }

CString GetVelaMsg(const CString& messageName) {
  const GLOBAL::Global& global = CurrentGlobal();
  GE3D_ASSERT(global.m_pMsgDef);
  return global.m_pMsgDef->GetMsg(GetVelaAppKey(), messageName);
}

CString GetTreeNodeCaption(const CString& ctrlName) {
  const GLOBAL::Global& global = CurrentGlobal();
  GE3D_ASSERT(global.m_pGuiDef);
  return global.m_pGuiDef->GetCtrlCaption(GetVelaAppKey(), L"TREENODE", ctrlName);
}

std::vector<VelaMVDoc*> GetVelaMVDocs() {
  VelaAppContextIF* context = GetVelaAppContext();
  return context ? context->GetVelaMVDocs() : std::vector<VelaMVDoc*>();
}

VelaDbDocument* GetCurrentVelaDbDocument() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaDbDocumentMgr* documents = context ? context->GetVelaDbDocumentMgr() : nullptr;
  return documents ? documents->GetCurrentDocument() : nullptr;
}

VelaDbDatabaseIfc* GetCurrentDbDatabaseIfc() {
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  return document ? dynamic_cast<VelaDbDatabaseIfc*>(document->FindDatabase()) : nullptr;
}

bool RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) {
  // The parameters are the function's: they go when the command has run, however it ended.
  struct DeleteParams {
    std::vector<PSET::Property*>& params;
    ~DeleteParams() {
      for (PSET::Property* param : params) delete param;
      params.clear();
    }
  } deleteParams{params};
  VelaAppContextIF* context = GetVelaAppContext();
  GE3D_ASSERT(context);
  return context->RunCommandWithParams(name, params);
}

void RunCommand(const CString& name) {
  std::vector<PSET::Property*> params;
  RunCommandWithParams(name, params);
}

void RunCmdFileSave() { RunCommand(L"_CmdFileSave"); }

void RunCmdFileOpen(const CString& path) {
  std::vector<PSET::Property*> params{new PSET::PropertyStr(nullptr, L"", path)};
  RunCommandWithParams(L"_CmdFileOpen", params);
}

void RunCmdFileCloseAll() { RunCommand(L"_CmdFileCloseAll"); }

bool ShowDlgFileOpenSave(CString& path) {
  VelaDlgFile dialog({VelaDlgFile::FILE_IFC}, L"App_ShowDlgFileOpenSave", VelaDlgFile::FILE_IFC);
  return dialog.GetOpenFileNameW(path);
}
void RunCmdUndo() { RunCommand(L"_CmdUndo"); }
void RunCmdUndoMark() { RunCommand(L"_CmdUndoMark"); }

void RunCmdDelete(const std::vector<STPIF::Instance*>& instances) {
  std::vector<STPIF::Instance*> live;
  for (STPIF::Instance* instance : instances)
    if (instance && !instance->IsDeleted()) live.push_back(instance);
  if (live.empty()) return;
  SetSelectStateAll(GL3D::MeshA::kStateNormal);
  BroadcastSelection(nullptr, live, GL3D::MeshA::kStateSelected);
  // The ids answer the command's selection: an instance without a mesh to select (a storey, an opening, a
  // relation) is deleted as well.
  std::vector<PSET::Property*> params;
  for (const STPIF::Instance* instance : live)
    params.push_back(new PSET::PropertyInt(nullptr, L"", static_cast<int>(instance->GetId())));
  RunCommandWithParams(L"_CmdDelete", params);
}
void RunCmdRedo() { RunCommand(L"_CmdRedo"); }
void RunCmdHelp() { RunCommand(L"_CmdHelp"); }

CString GetDebugLogPath() {
  return PLATFORM::GetApplicationStateFolder() + L"/" +
         UTIL::FileHelper::GetFileName(UTIL::FileHelper::GetModuleFileName()) + L".log";
}

CString InitDebugLogPath() {
  const CString path = GetDebugLogPath();
  std::error_code error;
  std::filesystem::remove(PLATFORM::ToNativePath(path), error);
  if (error) {
    PrintMessage(L"The debug log " + path + L" could not be deleted: " + CString(error.message()));
  }
  return path;
}

void WriteDebugLog(const CString& line) {
  PLATFORM::AppendToLogFile(GetDebugLogPath(), PLATFORM::WideToUtf8(line.View()) + "\n");
}

CString GetUnitTestDataFolder() {
  CString data;
  try {
    data = LIBUNITTEST::GetUnitTestConfig().GetDataFolder();
  } catch (const GE3D::Exception&) {
    // Outside the life of the global objects (tests of the application), the configured root.
    data = LIBUNITTEST::UnitTestConfig::GetBuiltInRoot() + L"/Projects/Data";
  }
  return data + L"/IFC/TestData";
}

CString GetUnitTestWorkFolder() { return GetUnitTestDataFolder() + L"/SelfTestCopies"; }

STPIF::STPHelper* OpenUnitTestFile(const CString& name) { return OpenUnitTestCopy(name, name); }

STPIF::STPHelper* OpenUnitTestCopy(const CString& name, const CString& copyName) {
  // The self-test edits a copy of its own, never the model it is given, and only in its own folder, where the
  // backups of its saves lie too: a copy a run before left open (and edited) is closed unsaved first, so that the
  // copy is made afresh and read again.
  const CString copy = GetUnitTestWorkFolder() + L"/" + copyName;
  const CString wanted = PLATFORM::AbsolutePath(copy);
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    if (PLATFORM::AbsolutePath(doc->GetPathName()) != wanted) continue;
    doc->Modify(false);
    if (VelaAppContextIF* context = GetVelaAppContext()) context->CloseVelaMVDoc(doc);
  }
  if (!UTIL::FileHelper::CreateFolders(GetUnitTestWorkFolder())) {
    throw GE3D::Exception(L"The self-tests' folder cannot be made: " + GetUnitTestWorkFolder());
  }
  UTIL::FileHelper::Copy(GetUnitTestDataFolder() + L"/" + name, copy, true);
  RunCmdFileOpen(copy);
  return GetSTPHelper();
}
